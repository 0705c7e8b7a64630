/*
 * Checks how ErrorLog writes each entry: a time stamp in parentheses, optional "Module" and
 * "Functions" lines, the message split at its line ends, and a closing separator line. It also
 * checks that the labels and separator come from LangIni captions, and that clearing empties the
 * log without writing it. Saving appends one run after another to the same file, while saveAs
 * replaces the chosen file. A log file that can't be written is skipped silently by SaveErrorLog
 * but makes saveAs throw.
 */
#include "engine/error_log.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Default closing line of every entry: 49 slashes.
const std::string Separator(49, '/');

class ErrorLogTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    // A fixed clock makes every stamp "(15.12.26, 10:00:00)", so whole entries can be compared
    // line by line.
    ErrorLog m_log{m_folder.file("Errors.log"), [] { return std::string("15.12.26, 10:00:00"); }};
};

TEST_F(ErrorLogTest, EntryFormat) {
    // The message's "\n" splits it into two log lines under the labels.
    m_log.AddError("Error!\nReturned value :255", "Main", "Encoding");
    // With an empty module and function, both label lines are left out and only the stamp, message
    // and separator remain.
    m_log.AddError("only the message", "", "");
    m_log.AddError("Bad cast", "Application", "Exception.ClassName = std::bad_cast");
    EXPECT_EQ(m_log.ErrorCount(), 3);
    EXPECT_EQ(m_log.lines(), (std::vector<std::string>{
                                 "(15.12.26, 10:00:00)",
                                 "Module:  Main",
                                 "Functions:  Encoding",
                                 "Error!",
                                 "Returned value :255",
                                 Separator,
                                 "(15.12.26, 10:00:00)",
                                 "only the message",
                                 Separator,
                                 "(15.12.26, 10:00:00)",
                                 "Module:  Application",
                                 "Functions:  Exception.ClassName = std::bad_cast",
                                 "Bad cast",
                                 Separator,
                             }));
}

TEST_F(ErrorLogTest, LabelsComeFromTheCaptions) {
    LangIni lang;
    lang.open(m_folder.write("de.ini", "[MAIN]\nModule=Modul\nFunction=Funktion\nErrLine=--\n"));
    m_log.LoadStrings(lang);
    // An empty message adds no line of its own, and the loaded ErrLine caption "--" takes the
    // place of the slash separator.
    m_log.AddError("", "Main", "Encoding");
    EXPECT_EQ(m_log.lines(), (std::vector<std::string>{"(15.12.26, 10:00:00)", "Modul:  Main",
                                                       "Funktion:  Encoding", "--"}));
}

TEST_F(ErrorLogTest, ClearEmptiesWithoutSaving) {
    int changes = 0;
    m_log.setChangeListener([&] { ++changes; });
    m_log.AddError("x", "", "");
    m_log.ClearErrors();
    EXPECT_EQ(m_log.ErrorCount(), 0);
    EXPECT_TRUE(m_log.lines().empty());
    // One change for AddError and one for ClearErrors.
    EXPECT_EQ(changes, 2);
    // Clearing writes nothing, so the log file is never created.
    EXPECT_FALSE(std::filesystem::exists(m_log.logFile()));
}

TEST_F(ErrorLogTest, SavingAnEmptyLogCreatesNoFile) {
    // With no entries, saving creates no file at all.
    m_log.SaveErrorLog();
    EXPECT_FALSE(std::filesystem::exists(m_log.logFile()));
}

TEST_F(ErrorLogTest, TwoRunsAppendInOrder) {
    m_log.AddError("first run", "", "");
    m_log.SaveErrorLog();
    // A second log on the same path, with its own clock, stands for a later program run.
    ErrorLog secondRun(m_folder.file("Errors.log"), [] { return std::string("T2"); });
    secondRun.AddError("second run", "", "");
    secondRun.SaveErrorLog();
    // The second save lands after the first run's text instead of replacing it.
    EXPECT_EQ(TempFolder::read(m_log.logFile()), "(15.12.26, 10:00:00)\nfirst run\n" + Separator +
                                                     "\n(T2)\nsecond run\n" + Separator + "\n");
}

TEST_F(ErrorLogTest, UnwritableLogFileIsSkippedSilently) {
    // The folder does not exist, so the write fails, yet SaveErrorLog raises nothing.
    ErrorLog log(m_folder.file("missing/folder/Errors.log"));
    log.AddError("x", "", "");
    EXPECT_NO_THROW(log.SaveErrorLog());
}

TEST_F(ErrorLogTest, SaveAsReplacesTheChosenFile) {
    // The old content is longer than the new entry, so any leftover tail would show if the file
    // were only overwritten in place.
    const std::string chosen = m_folder.write("BVN_Errors.log", "old content that is longer");
    m_log.AddError("x", "", "");
    m_log.saveAs(chosen);
    EXPECT_EQ(TempFolder::read(chosen), "(15.12.26, 10:00:00)\nx\n" + Separator + "\n");
    // Unlike SaveErrorLog, saveAs reports an unwritable target by throwing std::runtime_error.
    EXPECT_THROW(m_log.saveAs(m_folder.file("no/such/folder.log")), std::runtime_error);
}

TEST_F(ErrorLogTest, LocalTimeStampHasDateAndTime) {
    const std::string stamp = ErrorLog::localTimeStamp();
    // Only the ", " between the date part and the time part is checked, because the real clock's
    // value varies.
    EXPECT_NE(stamp.find(", "), std::string::npos) << stamp;
}

} // namespace
