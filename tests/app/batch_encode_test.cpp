/*
 * Runs TBatchEncode with real windows on the offscreen platform. run builds the progress, error
 * and query windows, starts the batch with the parsed arguments, and spins a QEventLoop until
 * runEnded before reading status(). Questions are answered or aborted from zero-delay timers,
 * which fire only once the dialog is up. RealLameTest replaces the fake encoder with a lame found
 * on the PATH and checks real encode and decode round trips.
 */
#include "app/batch_encode.h"

#include "app/form_query.h"
#include "app/params_rec.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "fake_encoder.h"
#include "i18n/lang_ini.h"
#include "temp_folder.h"
#include "util/process_table.h"
#include "util/program_paths.h"
#include "wav_writer.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// A batch run in real windows on the offscreen platform.
class BatchEncodeTest : public ::testing::Test {
protected:
    // A whole run: started, then waited for on the event loop.
    int run(const std::vector<std::string>& arguments) {
        ParseParamsActions actions;
        actions.presetsFolder = m_folder.file("presets");
        BatchSources sources;
        sources.lamePath = m_lamePath;
        sources.presetsFolder = m_folder.file("presets");
        // An empty encoding text, so the encoder gets only the arguments the batch adds itself.
        sources.encodingParams = [] { return std::string(); };
        sources.decodingParams = [] { return std::string("--decode"); };
        // The sources are a few bytes of their kind's header: what they are is not checked.
        sources.facts.notOfItsKind = [](const std::string&) { return std::string(); };
        m_batch = std::make_unique<TBatchEncode>(m_main, m_lang, m_progress, m_errors, m_query,
                                                 std::move(sources));
        QEventLoop ended;
        bool done = false;
        QObject::connect(m_batch.get(), &TBatchEncode::runEnded, [&] {
            done = true;
            ended.quit();
        });
        m_batch->start(ParseParams(arguments, actions));
        // runEnded may already have fired inside start(); exec() would then wait for a quit that
        // never comes.
        if (!done)
            ended.exec();
        return m_batch->status();
    }

    // Answers the query dialog with the given button once it is shown.
    void answerWith(QPushButton* TFormQuery::*button) {
        // Fires on the next turn of an event loop, so the dialog has been shown by then. The
        // assertion fails the test if it was not shown.
        QTimer::singleShot(0, [this, button] {
            ASSERT_TRUE(m_query.isVisible());
            m_asked = m_query.lblText->text().toStdString();
            (m_query.*button)->click();
        });
    }

    TempFolder m_folder;
    FakeEncoder m_encoder{m_folder.file("arguments.log")};
    std::string m_lamePath = FakeEncoder::path();
    QWidget m_main;
    LangIni m_lang;
    TFormProgress m_progress{m_lang, m_folder.file("last_operation.txt")};
    TFormErrors m_errors{ProgramPaths(m_folder.file("brevlin"), "/nonexistent"), m_lang};
    TFormQuery m_query{m_lang, &m_main};
    std::unique_ptr<TBatchEncode> m_batch;
    std::string m_asked;
};

// A batch shows only the file gauge. The total gauge and the abort-all controls stay hidden.
TEST_F(BatchEncodeTest, ProgressWindowShowsTheFileGaugeOnly) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    // The last printed progress line, "100/100 (100%)", is what sets pbFile to 100.
    m_encoder.print("   10/100    (10%)|   100/100    (100%)|");
    EXPECT_EQ(run({"-b", wav}), 0);
    EXPECT_TRUE(m_progress.isVisible());
    EXPECT_FALSE(m_progress.pbTotal->isVisibleTo(&m_progress));
    EXPECT_FALSE(m_progress.lblTotal->isVisibleTo(&m_progress));
    EXPECT_FALSE(m_progress.actAbortA->isVisible());
    EXPECT_FALSE(m_progress.btnAbortA->isVisibleTo(&m_progress));
    EXPECT_EQ(m_progress.pbFile->value(), 100);
    EXPECT_EQ(m_progress.windowTitle(), "Encoding...");
    EXPECT_EQ(m_progress.actAbort->text(), "Close");
    const auto lines = m_progress.memoLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OK"), lines.end());
    EXPECT_EQ(lines.back(), "Done");
    // A batch run leaves no "last_operation.txt".
    EXPECT_FALSE(exists(m_folder.file("last_operation.txt")));
}

TEST_F(BatchEncodeTest, OverwriteQuestionDrivenInTheDialog) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    const struct {
        QPushButton* TFormQuery::*button;
        bool converts;
    } cases[] = {{&TFormQuery::btnYes, true},
                 {&TFormQuery::btnYesToAll, true},
                 {&TFormQuery::btnNo, false},
                 {&TFormQuery::btnNoToAll, false}};
    for (const auto& c : cases) {
        std::filesystem::remove(m_folder.file("arguments.log"));
        m_folder.write("in.mp3", "old");
        answerWith(c.button);
        EXPECT_EQ(run({"-b", wav}), 0);
        EXPECT_EQ(m_asked, "File \"" + m_folder.file("in.mp3") +
                               "\" already exists!\nDo you wish to overwrite it?");
        EXPECT_EQ(m_encoder.runs().size(), c.converts ? 1u : 0u);
    }
}

TEST_F(BatchEncodeTest, ClosingTheQuestionDeclines) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    m_folder.write("in.mp3", "old");
    // Closing the dialog without a button counts as declining: nothing is encoded and the old file
    // stays.
    QTimer::singleShot(0, [this] { m_query.close(); });
    EXPECT_EQ(run({"-b", wav}), 0);
    EXPECT_TRUE(m_encoder.runs().empty());
    EXPECT_EQ(TempFolder::read(m_folder.file("in.mp3")), "old");
}

// SIGTERM or SIGINT while the question is open: the question is withdrawn and the run
// ends as aborted, with status 1, without converting or touching the existing file.
TEST_F(BatchEncodeTest, TerminationWhileTheQuestionIsOpenAbortsWithoutConverting) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    m_folder.write("in.mp3", "old");
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(m_query.isVisible());
        m_batch->abort();
    });
    EXPECT_EQ(run({"-b", wav}), 1);
    EXPECT_FALSE(m_query.isVisible());
    EXPECT_TRUE(m_encoder.runs().empty());
    EXPECT_EQ(TempFolder::read(m_folder.file("in.mp3")), "old");
    EXPECT_EQ(m_progress.memoLines().back(), "Operation aborted by user!");
}

// The encoder prints one progress line, then waits for 60 seconds.
TEST_F(BatchEncodeTest, AbortKillsTheEncoderAtOnce) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    const std::string mp3 = m_folder.file("in.mp3");
    m_encoder.writeOutput(true);
    m_encoder.print("    1/100    ( 1%)|");
    m_encoder.waitSeconds(60);
    QTimer poll;
    // Polls every 5 ms and clicks Abort as soon as the console has changed, so the encoder is
    // certainly running when it is aborted.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (m_progress.consoleChanges() > 0) {
            poll.stop();
            m_progress.btnAbort->click();
        }
    });
    poll.start(5);
    EXPECT_EQ(run({"-b", wav}), 1);
    EXPECT_FALSE(exists(mp3));
    EXPECT_EQ(m_progress.memoLines().back(), "Operation aborted by user!");
    EXPECT_EQ(m_errors.ErrorCount(), 0);
    // No child of this process running the fake encoder may survive the abort.
    for (int id : ProcessTable::processIds())
        EXPECT_FALSE(ProcessTable::parentProcessId(id) == ProcessTable::currentProcessId() &&
                     ProcessTable::GetProcessExePath(id) == FakeEncoder::path());
}

class RealLameTest : public BatchEncodeTest {
protected:
    void SetUp() override {
        BatchEncodeTest::SetUp();
        // A bare name, so lame is looked up on the PATH.
        m_lamePath = "lame";
    }
    // Returns lame's exit code. Code 0 means the output decodes as MP3.
    static int decode(const std::string& mp3, const std::string& wav) {
        return QProcess::execute("lame", {"--quiet", "--decode", QString::fromStdString(mp3),
                                          QString::fromStdString(wav)});
    }
};

TEST_F(RealLameTest, WavBecomesMp3AndMp3BecomesWav) {
    const std::string wav = m_folder.file("song.wav");
    writeSineWav(wav, 1.0);
    EXPECT_EQ(run({"-b", wav}), 0);
    const std::string mp3 = m_folder.file("song.mp3");
    ASSERT_TRUE(exists(mp3));
    EXPECT_EQ(decode(mp3, m_folder.file("check.wav")), 0);
    EXPECT_EQ(m_progress.pbFile->value(), 100);

    // Renamed so that decoding writes back.wav. Decoding song.mp3 would have targeted the existing
    // song.wav and raised an overwrite question that nothing answers.
    std::filesystem::rename(mp3, m_folder.file("back.mp3"));
    EXPECT_EQ(run({"-b", m_folder.file("back.mp3")}), 0);
    // A decoded output starts with a RIFF header.
    EXPECT_EQ(TempFolder::read(m_folder.file("back.wav")).substr(0, 4), "RIFF");
    EXPECT_EQ(m_progress.windowTitle(), "Decoding...");
}

TEST_F(RealLameTest, NamedOutputInMissingFolder) {
    const std::string wav = m_folder.file("song.wav");
    writeSineWav(wav, 0.5);
    const std::string out = m_folder.file("made/for/you.mp3");
    EXPECT_EQ(run({"-b", wav, out}), 0);
    EXPECT_EQ(decode(out, m_folder.file("check.wav")), 0);
}

// Real lame exits with 255 on a missing input. The two errors are the missing-file entry and the
// failure entry.
TEST_F(RealLameTest, MissingInputEndsWithLamesCode) {
    EXPECT_EQ(run({"-b", m_folder.file("missing.wav")}), 255);
    EXPECT_EQ(m_errors.ErrorCount(), 2);
    EXPECT_NE(TempFolder::read(m_folder.file("Errors.log")).find("Returned value :255"),
              std::string::npos);
}

} // namespace
