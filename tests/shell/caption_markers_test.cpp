// Every message and dialog text of the caption table reaches the user from the language
// file: with a language that gives every key its own marker, the program is driven
// through the places that show messages, and each marker has to turn up in what the
// user sees (window titles, the progress log, the error log, questions, dialogs, the
// "Open with" entry). The captions of the controls are checked window by window in the
// localization tests.
#include "app/batch_console_view.h"
#include "app/batch_conversion.h"
#include "app/help_and_version.h"
#include "app/params_rec.h"
#include "engine/bat_script.h"
#include "engine/error_log.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/overwrite_answerer.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "filelist/file_list_dialogs.h"
#include "filelist/file_list_view.h"
#include "i18n/caption_table.h"
#include "i18n/lang_ini.h"
#include "settings/lame_params.h"
#include "settings/lame_settings.h"
#include "shell/conversion_commands.h"
#include "shell/desktop_integration.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/main_dialogs.h"
#include "shell/main_window_assembly.h"
#include "shell/options_page.h"
#include "shell/run_summary_bar.h"
#include "shell/url_opener.h"
#include "util/program_arguments.h"

#include "caption_probe.h"
#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Everything the user was shown, in one text.
struct Shown {
    std::string text;
    void add(const QString& more) { add(more.toStdString()); }
    void add(const std::string& more) { text += more + "\n"; }
};

class RecordingDialogs : public MainDialogs {
public:
    explicit RecordingDialogs(Shown& shown) : m_shown(shown) {}
    void confirm(QWidget*, const QString& text, std::function<void()>) override {
        m_shown.add(text);
    }
    void inform(QWidget*, const QString& text) override { m_shown.add(text); }
    void existingFolder(QWidget*, const QString& title, const QString&, Chosen chosen) override {
        m_shown.add(title);
        chosen({});
    }

private:
    Shown& m_shown;
};

// No program can show a help page.
class FailingOpener : public UrlOpener {
public:
    void open(const std::string&) override {}
    void openOrReport(const std::string&, std::function<void()> failed) override { failed(); }
};

class RecordingAnswerer : public OverwriteAnswerer {
public:
    explicit RecordingAnswerer(Shown& shown) : m_shown(shown) {}
    void askOverwrite(const std::string& message,
                      std::function<void(QueryAnswer)> answered) override {
        m_shown.add(message);
        answered(QueryAnswer::Yes);
    }

private:
    Shown& m_shown;
};

// A batch run's view that notes the lines it is given.
// Runs a batch conversion to its end, keeping every text it shows; its question is
// answered No.
void runShowingBatch(BatchConversion& conversion, Shown& shown) {
    QEventLoop ended;
    QObject::connect(&conversion, &BatchConversion::fileStarted,
                     [&shown](const std::string& caption, bool) { shown.add(caption); });
    QObject::connect(&conversion, &BatchConversion::consoleChanged,
                     [&shown](const std::vector<std::string>& console) {
                         if (!console.empty())
                             shown.add(console.back());
                     });
    QObject::connect(&conversion, &BatchConversion::logLine,
                     [&shown](const std::string& line) { shown.add(line); });
    QObject::connect(&conversion, &BatchConversion::overwriteQuestion,
                     [&shown, &conversion](const std::string& message) {
                         shown.add(message);
                         conversion.answer(QueryAnswer::No);
                     });
    bool finished = false;
    QObject::connect(&conversion, &BatchConversion::finished,
                     [&shown, &ended, &finished](int, const std::string& closeCaption) {
                         if (!closeCaption.empty())
                             shown.add(closeCaption);
                         finished = true;
                         ended.quit();
                     });
    conversion.start();
    if (!finished)
        ended.exec();
}

class CaptionMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        ::setenv("XDG_DATA_HOME", m_folder.file("share").c_str(), 1);
        std::filesystem::create_directories(m_folder.file("lang"));
        const std::string language =
            m_folder.write("lang/Marker.ini", caption_probe::markerLanguageFile());
        m_folder.write("brevlin.ini", "[MAIN]\nMode=S\nLangFile=" + language + "\n");
        // The windows in the program's order: the others after the main window, which
        // opens the language file.
        MainWindowAssembly::Services services;
        services.dialogs = &m_dialogs;
        services.opener = &m_opener;
        services.answerer = &m_answerer;
        m_windows = std::make_unique<MainWindowAssembly>(m_paths, m_lang, services);
        m_form = &m_windows->window();
        m_progress = &m_windows->progress();
        m_errors = &m_windows->errors();
        m_form->tsOptions->edLameExe->setText(FAKE_LAME);
        QObject::connect(m_progress, &QWidget::windowTitleChanged,
                         [this](const QString& title) { m_shown.add(title); });
        qputenv("FAKE_LAME_LINES", "3");
        qputenv("FAKE_LAME_DELAY_MS", "1");
        qputenv("FAKE_LAME_EXIT", "0");
    }
    void TearDown() override {
        m_windows.reset();
        if (m_savedDataHome.isNull())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_savedDataHome.constData(), 1);
    }

    // Lists the files, runs `beforeRun`, converts them (re-encodes them when asked) and
    // notes what the run showed.
    void convert(const std::vector<std::string>& files, bool reencode = false,
                 const std::function<void()>& beforeRun = {}) {
        FileList& list = m_form->fileList();
        if (list.count() > 0) {
            list.setRowsSelected(0, list.count() - 1, true);
            list.removeSelected();
        }
        for (const std::string& file : files)
            ASSERT_TRUE(list.AddToList(file)) << file;
        if (beforeRun)
            beforeRun();
        // What the status line says the run converts.
        m_shown.add(m_form->summaryBar()->lblSelectedToConvert->text().toStdString());
        QEventLoop conversion;
        QObject::connect(m_form, &TFormMain::conversionEnded, &conversion, &QEventLoop::quit);
        (reencode ? m_form->actions()->actReencode : m_form->actions()->actEncode)->trigger();
        if (m_form->converting())
            conversion.exec();
        for (const std::string& line : m_progress->memoLines())
            m_shown.add(line);
        for (const std::string& line : m_errors->errorLog().lines())
            m_shown.add(line);
        m_shown.add(m_progress->actAbort->text());
        m_shown.add(m_form->summaryBar()->lblRunSummary->text().toStdString());
    }
    // A WAV of a tenth of a second, other kinds a few bytes the fake encoder takes.
    std::string audio(const std::string& name) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".wav") != 0)
            return m_folder.write(name, "not audio");
        writeSineWav(m_folder.file(name), 0.1);
        return m_folder.file(name);
    }

    TempFolder m_folder;
    ProgramPaths m_paths{m_folder.file("brevlin"), m_folder.file("cfg")};
    LangIni m_lang;
    Shown m_shown;
    RecordingDialogs m_dialogs{m_shown};
    RecordingAnswerer m_answerer{m_shown};
    FailingOpener m_opener;
    std::unique_ptr<MainWindowAssembly> m_windows;
    TFormMain* m_form = nullptr;
    TFormProgress* m_progress = nullptr;
    TFormErrors* m_errors = nullptr;
    QByteArray m_savedDataHome;
};

TEST_F(CaptionMarkersTest, EveryMessageAndDialogTextComesFromTheLanguageFile) {
    MainActions& a = *m_form->actions();
    // The two questions before restoring defaults, the output-folder browser.
    a.actDefaultSettings->trigger();
    a.actDefaultLAMESettings->trigger();
    m_form->tsInOut->rbUseBelow->setChecked(true);
    m_form->tsInOut->btnBrowseOutDir->click();
    // The hint in the empty list.
    m_shown.add(m_form->lvFiles->emptyHint().toStdString());
    // Help that no program can show.
    a.actHelp->trigger();
    // The "Open with" entry.
    a.actSetAssoc->trigger();
    m_shown.add(TempFolder::read(DesktopIntegration(m_paths.executable()).associationFile()));
    // The file dialogs' filters; the list dialogs are made when first used.
    FileListDialogs* listDialogs = m_form->findChild<FileListDialogs*>();
    for (QFileDialog* dialog :
         {listDialogs->dlgOpen(), listDialogs->dlgOpenFL(), listDialogs->dlgSaveFL()}) {
        m_shown.add(dialog->nameFilters().join("\n"));
        m_shown.add(dialog->defaultSuffix());
    }

    // What the Options page says of an encoder that cannot run.
    m_form->tsOptions->edLameExe->setText("/opt/nowhere/lame");
    m_shown.add(m_form->tsOptions->lblLameExeProblem->text());
    m_form->tsOptions->edLameExe->setText(FAKE_LAME);

    // Encoding with a tag, decoding, a missing input, an output that exists, a source
    // whose tags cannot be read and one whose tags are not UTF-8.
    const std::string missing = audio("missing.wav");
    m_folder.write("exists.mp3", "old");
    writeSineWav(m_folder.file("tone.wav"), 0.1);
    SourceFileTags latin1;
    latin1.fields = {{"TITLE", "Caf\xe9"}};
    writeSourceFile(m_folder.file("tone.wav"), m_folder.file("latin1.flac"), latin1);
    m_form->tsInOut->rbOutIn->setChecked(true);
    convert({audio("one.wav"), audio("two.mp3"), missing, audio("exists.wav"),
             audio("unreadable.flac"), m_folder.file("latin1.flac")},
            false, [missing] { std::remove(missing.c_str()); });
    convert({m_folder.file("two.mp3")}, true);
    // More outputs that exist already than the question before the run lists.
    std::vector<std::string> many;
    for (int i = 1; i <= 6; ++i) {
        m_folder.write("many" + std::to_string(i) + ".mp3", "old");
        many.push_back(audio("many" + std::to_string(i) + ".wav"));
    }
    convert(many);
    qputenv("FAKE_LAME_EXIT", "1");
    convert({audio("failing.wav")});
    qputenv("FAKE_LAME_EXIT", "0");
    // An output that is not as long as its input keeps the input; one that falls short of
    // its source fails; a source that is not of its kind is refused.
    m_form->tsInOut->chDeleteInput->setChecked(true);
    convert({audio("short.wav")});
    m_form->tsInOut->chDeleteInput->setChecked(false);
    writeSineWav(m_folder.file("long.wav"), 3.0);
    convert({m_folder.file("long.wav"), m_folder.write("noise.flac", "no FLAC")});
    // Two rows that make one output, then that output kept by "Skip existing files".
    ::mkdir(m_folder.file("a").c_str(), 0755);
    ::mkdir(m_folder.file("b").c_str(), 0755);
    m_form->tsInOut->rbUseBelow->setChecked(true);
    m_form->tsInOut->edOutDir->setText(QString::fromStdString(m_folder.file("out")));
    m_form->tsInOut->chKeepFolders->setChecked(false);
    convert({audio("a/same.wav"), audio("b/same.wav")});
    m_form->tsInOut->chSkipExisting->setChecked(true);
    convert({audio("a/same.wav")});
    m_form->tsInOut->chSkipExisting->setChecked(false);
    m_form->tsInOut->rbOutIn->setChecked(true);
    // A dropped file of a kind the list does not take, counted in the status bar.
    m_form->fileIntake().dropFiles({audio("left out.mka")});
    m_shown.add(m_form->summaryBar()->currentMessage().toStdString());
    // The batch file's note on a kind only the program's decoder reads.
    ScriptInput script = m_form->conversionCommands().scriptInput();
    FileListEntry m4a;
    m4a.FileName = "song.m4a";
    m4a.Directory = m_folder.path();
    m4a.Selected = true;
    script.rows = {m4a};
    m_shown.add(BatScript(script).batText());
    // An encoder that waits until it is stopped, stopped by Abort.
    const std::string gate = m_folder.file("gate");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    qputenv("FAKE_LAME_GATE", QByteArray::fromStdString(gate));
    QObject::connect(m_progress, &QWidget::windowTitleChanged, m_progress,
                     [this](const QString& title) {
                         if (title.contains(" / "))
                             QTimer::singleShot(0, m_progress->actAbort, &QAction::trigger);
                     });
    convert({audio("aborted.wav")});
    qunsetenv("FAKE_LAME_GATE");

    // A batch run whose output is its input, and the note of a priority the user may not
    // raise, which the log of a run shows.
    TParamsRec params;
    params.bBatchMode = params.bFileOut = true;
    params.FileIn = params.FileOut = audio("same.wav");
    ErrorLog batchErrors(m_folder.file("BatchErrors.log"));
    BatchSources sources;
    sources.lamePath = FAKE_LAME;
    BatchConversion same(params, sources, batchErrors, m_lang);
    runShowingBatch(same, m_shown);
    for (const std::string& line : batchErrors.lines())
        m_shown.add(line);
    // A batch run asks about its one existing output in its turn.
    TParamsRec existing;
    existing.bBatchMode = existing.bFileOut = true;
    existing.FileIn = audio("batch.wav");
    existing.FileOut = m_folder.write("batch.mp3", "old");
    BatchConversion asking(existing, sources, batchErrors, m_lang);
    runShowingBatch(asking, m_shown);
    TParamsRec unnamed;
    unnamed.bBatchMode = true;
    BatchConversion refused(unnamed, sources, batchErrors, m_lang);
    runShowingBatch(refused, m_shown);
    for (const std::string& line : batchErrors.lines())
        m_shown.add(line);
    m_shown.add(PriorityNotRaisedNote(m_lang, LameSettings{}));
    // A batch run without windows keeps an existing output when no terminal can answer.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    {
        BatchConsoleView console(m_lang, pipeEnds[0], pipeEnds[1]);
        console.askOverwrite("File exists", [](QueryAnswer) {});
    }
    ::close(pipeEnds[1]);
    char said[4096];
    const ssize_t count = ::read(pipeEnds[0], said, sizeof said);
    ::close(pipeEnds[0]);
    m_shown.add(std::string(said, count > 0 ? static_cast<std::size_t>(count) : 0));
    // The command line's own texts: the usage, an encoder that does not run, and an
    // unknown switch.
    m_shown.add(HelpAndVersion::usage(m_lang, m_folder.path()));
    m_shown.add(HelpAndVersion::versions(m_lang, m_folder.file("no-lame")));
    char* errorText = nullptr;
    std::size_t errorSize = 0;
    std::FILE* errors = ::open_memstream(&errorText, &errorSize);
    HelpAndVersion(ProgramArguments({"brevlin", "--bogus"}))
        .print(m_lang, m_folder.path(), "lame", stdout, errors);
    std::fclose(errors);
    m_shown.add(std::string(errorText, errorSize));
    std::free(errorText);

    std::string missed;
    for (const CaptionEntry& entry : CaptionTable::entries()) {
        if (entry.kind != CaptionKind::Message && entry.kind != CaptionKind::DialogFilter)
            continue;
        // A source whose tags cannot be read is refused before its tags are read, as not
        // of its kind; the message remains for a file that changes meanwhile.
        // Two rows that would write one output get numbered names when the run is planned;
        // the message remains for two names that meet only on the disk (the job runner's
        // tests show it).
        if (entry.key == "SourceTagsUnreadable" || entry.key == "WrittenInThisRun")
            continue;
        if (m_shown.text.find(caption_probe::markerOf(entry)) == std::string::npos)
            missed += entry.section + "/" + entry.key + "\n";
    }
    EXPECT_EQ(missed, "") << m_shown.text;
}

} // namespace
