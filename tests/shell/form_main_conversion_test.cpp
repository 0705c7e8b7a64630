// Conversions started from the main window, with the real encoder, id3lib and an
// independent tag reader, and with a fake encoder where timing or exit codes matter.
#include "engine/overwrite_answerer.h"
#include "shell/close_sequence.h"
#include "shell/conversion_commands.h"
#include "shell/form_main.h"
#include "shell/main_window_assembly.h"

#include "app/form_query.h"
#include "app/query_answerer.h"
#include "controls/tray_icon.h"
#include "engine/bat_script.h"
#include "engine/console_runner.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/progress_panel.h"
#include "engine/running_files_view.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "i18n/lang_ini.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/main_tool_bar.h"
#include "shell/options_page.h"
#include "shell/run_summary_bar.h"
#include "shell/url_opener.h"
#include "tagging/tag_page.h"
#include "tagging/tag_writer.h"
#include "util/process_table.h"

#include "audio_length.h"
#include "eventually.h"
#include "process_state.h"
#include "small_file_system.h"
#include "source_file_writer.h"
#include "tag_reader.h"
#include "tagged_kind_samples.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The ID3v2 text frames of a file as python3-mutagen reads them.
std::map<std::string, std::string> mutagenFrames(const std::string& path) {
    return readTagsWithMutagen(path).v2;
}

// Chooses the files in the next modal file dialog, as a user would type them.
void chooseInNextDialog(const QStringList& files) {
    QTimer::singleShot(0, [files] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"" + files.join("\" \"") + "\"");
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Runs `what` from the event loop each time the watched window is shown.
class WhenShown : public QObject {
public:
    WhenShown(QWidget* window, std::function<void()> what) : m_what(std::move(what)) {
        window->installEventFilter(this);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shown;
            QTimer::singleShot(0, this, m_what);
        }
        return false;
    }

private:
    std::function<void()> m_what;
};

class ConversionTest : public ::testing::Test {
protected:
    TempFolder folder;
    ProgramPaths paths{folder.file("brevlin"), folder.file("cfg")};
    LangIni lang;
    std::unique_ptr<MainWindowAssembly> windows;
    TFormMain* form = nullptr;
    TFormProgress* progress = nullptr;
    TFormErrors* errors = nullptr;
    QStringList captions;

    void SetUp() override {
        windows = std::make_unique<MainWindowAssembly>(paths, lang);
        form = &windows->window();
        progress = &windows->progress();
        errors = &windows->errors();
        QObject::connect(progress, &QWidget::windowTitleChanged, [this](const QString& t) {
            if (t.contains(" / "))
                captions << t;
        });
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // One file after the other, as a settings file from before parallel runs keeps it;
        // the parallel tests choose their number.
        form->tsOptions->cbParallelJobs->setCurrentIndex(1);
    }
    void TearDown() override { windows.reset(); }
    std::string wav(const std::string& name, double seconds = 0.5) {
        const std::string path = folder.file(name);
        writeSineWav(path, seconds);
        return path;
    }
    // Presses a key in the main window, which has to be the active one for its shortcuts.
    // A conversion it starts is waited for on the event loop until it has ended.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(form);
        QEventLoop conversion;
        const auto ended =
            QObject::connect(form, &TFormMain::conversionEnded, &conversion, &QEventLoop::quit);
        const bool converting = form->converting();
        QTest::keyClick(form, static_cast<Qt::Key>(key), modifiers);
        if (!converting && form->converting())
            conversion.exec();
        QObject::disconnect(ended);
    }
    void add(const std::string& path) { ASSERT_TRUE(form->fileList().AddToList(path)); }
    // A tenth of a second of sound, for runs of the fake encoder.
    std::string shortWav(const std::string& name) const {
        writeSineWav(folder.file(name), 0.1);
        return folder.file(name);
    }
    void selectOnly(int row) {
        for (int r = 0; r < form->fileList().count(); ++r)
            form->fileList().setSelected(r, r == row);
    }
    std::vector<std::string> codes() const {
        std::vector<std::string> result;
        for (const auto& entry : form->fileList().entries())
            result.push_back(entry.ResultCode);
        return result;
    }
    // The log's last line: the run's summary goes to the status bar, not the log.
    std::string lastLogLine() const {
        const auto lines = progress->memoLines();
        return lines.empty() ? std::string() : lines.back();
    }
    bool memoHas(const std::string& text) const {
        for (const auto& line : progress->memoLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ConversionTest, ThreeWavFilesBecomeTaggedMp3sBesideTheInputs) {
    for (const char* name : {"one.wav", "two.wav", "three.wav"})
        add(wav(name));
    form->tagPage()->edArtist->setText("The Artist");
    form->tagPage()->edAlbum->setText("Album");
    form->tsInOut->chRemoveFromList->setChecked(false);
    press(Qt::Key_F9);

    EXPECT_EQ(captions,
              QStringList({"Encoding... (1 / 3)", "Encoding... (2 / 3)", "Encoding... (3 / 3)"}));
    EXPECT_EQ(codes(), (std::vector<std::string>{"0", "0", "0"}));
    for (const char* name : {"one", "two", "three"}) {
        auto frames = mutagenFrames(folder.file(std::string(name) + ".mp3"));
        EXPECT_EQ(frames["TPE1"], "The Artist") << name;
        EXPECT_EQ(frames["TALB"], "Album") << name;
    }
    // The log ends as it always did; the status bar says what happened, and its button
    // opens the folder of the outputs.
    EXPECT_EQ(lastLogLine(), "Done");
    const std::string summary = form->summaryBar()->lblRunSummary->text().toStdString();
    EXPECT_EQ(summary.rfind("3 converted, 0 skipped, 0 failed in 0:0", 0), 0u) << summary;
    EXPECT_FALSE(memoHas(" converted, "));
    const std::string lastOperation = TempFolder::read(paths.lastOperationFile());
    EXPECT_EQ(lastOperation.find(" converted, "), std::string::npos) << lastOperation;
    EXPECT_EQ(lastOperation.substr(lastOperation.size() - 5), "Done\n");
    QPushButton* openFolder = form->summaryBar()->btnOpenOutputFolder;
    ASSERT_TRUE(openFolder->isVisible());
    struct Opened : UrlOpener {
        std::vector<std::string> addresses;
        void open(const std::string& address) override { addresses.push_back(address); }
    } opened;
    form->setUrlOpener(&opened);
    openFolder->click();
    EXPECT_EQ(opened.addresses, std::vector<std::string>{folder.path()});
    EXPECT_EQ(errors->ErrorCount(), 0);
    EXPECT_TRUE(form->pc->isEnabled());
    EXPECT_TRUE(form->actions()->actEncode->isEnabled());
    EXPECT_TRUE(exists(paths.lastOperationFile()));

    // A later run with "Remove files from list" takes every row with code 0 away.
    form->tsInOut->chRemoveFromList->setChecked(true);
    form->tsInOut->chOverwrite->setChecked(true);
    selectOnly(0);
    press(Qt::Key_F9);
    EXPECT_EQ(form->fileList().count(), 0);
}

// F9 converts the selected rows only; before the run the status line and the hints of
// "Encode / Decode" say how many of the list's rows that is.
TEST_F(ConversionTest, TheStatusLineSaysHowManyRowsF9Converts) {
    QLabel* count = form->summaryBar()->lblSelectedToConvert;
    QAction* encode = form->actions()->actEncode;
    EXPECT_FALSE(count->isVisible());
    EXPECT_EQ(encode->toolTip(), "Encode / Decode");
    for (const char* name : {"one.wav", "two.wav", "three.wav"})
        add(wav(name, 0.2));
    selectOnly(1);
    const QString oneOfThree = "Encode / Decode: 1 of 3 files selected";
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->text(), oneOfThree);
    EXPECT_EQ(encode->toolTip(), oneOfThree);
    EXPECT_EQ(form->pnMenu->btnEncode2->toolTip(), oneOfThree);
    form->fileList().setRowsSelected(0, 2, true);
    EXPECT_EQ(count->text(), "Encode / Decode: 3 of 3 files selected");
    selectOnly(1);
    press(Qt::Key_F9);

    EXPECT_TRUE(exists(folder.file("two.mp3")));
    EXPECT_FALSE(exists(folder.file("one.mp3")));
    EXPECT_FALSE(exists(folder.file("three.mp3")));
    EXPECT_EQ(form->fileList().count(), 2);
    EXPECT_EQ(count->text(), "Encode / Decode: 0 of 2 files selected");
}

TEST_F(ConversionTest, TagThatDoesNotFitOnTheDiskKeepsOutputAndInput) {
    SmallFileSystem disk("4m");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string input = wav("song.wav", 3.0);
    const std::string output = disk.file("song.mp3");
    add(input);
    form->tsInOut->rbUseBelow->setChecked(true);
    form->tsInOut->edOutDir->setText(QString::fromStdString(disk.path()));
    form->tsInOut->chRemoveFromList->setChecked(false);
    form->tsInOut->chOverwrite->setChecked(true);
    form->tagPage()->edArtist->setText("The Artist");
    press(Qt::Key_F9);
    ASSERT_EQ(mutagenFrames(output)["TPE1"], "The Artist");

    // Room for the encoder's file, but not for the tagged copy beside it.
    const auto tagged = static_cast<std::uint64_t>(TempFolder::read(output).size());
    std::remove(output.c_str());
    disk.leaveFree((tagged + 4095) / 4096 * 4096 + 4096);
    form->tsInOut->chDeleteInput->setChecked(true);
    press(Qt::Key_F9);
    // The untagged file holds the whole audio and is kept; the row counts as failed.
    EXPECT_EQ(codes(), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(memoHas("Adding ID3v2 Tag... Error"));
    EXPECT_FALSE(memoHas("Adding ID3v2 Tag... OK"));
    EXPECT_EQ(errors->ErrorCount(), 1);
    EXPECT_TRUE(exists(input)) << "the input of an incomplete run is kept";
    const std::string encoded = TempFolder::read(output);
    EXPECT_GT(encoded.size(), tagged / 2);
    EXPECT_NE(encoded.compare(0, 3, "ID3"), 0) << "the file is as the encoder wrote it";
    EXPECT_EQ(disk.names(), (std::vector<std::string>{"filler", "song.mp3"}));
}

// The kinds of a music library that LAME cannot read go through the program's decoder,
// found beside the program as an installed copy has it.
class LibraryKindsTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        std::filesystem::create_symlink(BREVLIN_DECODER, folder.file("brevlin-decode"));
    }
    // The encoders this process runs fed by a decoder.
    static std::vector<int> pipedEncoders() {
        std::vector<int> ours;
        for (const int processId : ProcessesWithArgument("/dev/stdin"))
            if (ProcessTable::parentProcessId(processId) == ProcessTable::currentProcessId())
                ours.push_back(processId);
        return ours;
    }
    std::string errorText() const {
        std::string text;
        for (const auto& line : errors->errorLog().lines())
            text += line + "\n";
        return text;
    }
    static constexpr double Seconds = 6.0;
};

// Every kind becomes an MP3 as long as its source that carries the source's tags and
// cover, checked by an independent reader; the input is deleted only after the output's
// length was found to match the input's.
TEST_F(LibraryKindsTest, EveryKindBecomesAnMp3OfItsLengthWithItsTags) {
    const std::string cover = std::string("\x89PNG\r\n\x1a\n", 8) + "window cover";
    const std::vector<TaggedKindSample> samples = taggedKindSamples(cover);
    const std::string source = wav("source.wav", Seconds);
    for (const auto& sample : samples) {
        writeSourceFile(source, folder.file(sample.name), sample.tags);
        add(folder.file(sample.name));
    }
    form->tsInOut->chDeleteInput->setChecked(true);
    press(Qt::Key_F9);
    EXPECT_EQ(errors->ErrorCount(), 0) << errorText();
    for (const auto& sample : samples) {
        const std::string name = sample.name;
        SCOPED_TRACE(name);
        const std::string mp3 = folder.file(name.substr(0, name.find('.')) + ".mp3");
        EXPECT_NEAR(lengthWithMutagen(mp3), Seconds, Seconds * 0.01);
        EXPECT_FALSE(exists(folder.file(name))) << "the verified input is deleted";
        const ReadTags tags = readTagsWithMutagen(mp3);
        for (const auto& [frame, text] : carriedFrames(sample))
            EXPECT_EQ(tags.merged.count(frame) ? tags.merged.at(frame) : "(none)", text) << frame;
        EXPECT_EQ(tags.coverData, cover);
    }
    EXPECT_TRUE(memoHas("(100%)")) << "the encoder shows its progress for a piped WAV";
}

// Broken and deceptive sources, with "Delete input files" off and on: each row is either
// a failure that keeps its source and leaves no MP3 under the real name, or a complete MP3;
// no source goes without an MP3 of all its audio, and the summary counts what failed.
TEST_F(LibraryKindsTest, BrokenSourcesAreNeverConvertedAndNeverLost) {
    const std::string source = wav("source.wav", Seconds);
    writeSourceFile(source, folder.file("whole.flac"), {});
    writeSourceFile(source, folder.file("whole.wma"), {});
    writeSourceFile(source, folder.file("whole.ogg"), {});
    writeSourceFile(source, folder.file("whole.m4a"), {});
    const std::string flac = TempFolder::read(folder.file("whole.flac"));
    const std::string wma = TempFolder::read(folder.file("whole.wma"));
    const std::string ogg = TempFolder::read(folder.file("whole.ogg"));
    std::string understated = flac;
    // STREAMINFO's total sample count (36 bits from the low half of byte 21): one second.
    const std::uint64_t oneSecond = 44100;
    understated[21] = static_cast<char>((understated[21] & 0xF0) | ((oneSecond >> 32) & 0x0F));
    for (int i = 0; i < 4; ++i)
        understated[22 + i] = static_cast<char>((oneSecond >> (24 - 8 * i)) & 0xFF);
    std::string noise(300000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    struct Case {
        const char* name;
        std::string bytes;
        double seconds; // the audio it really holds; 0 when it is broken
    };
    const Case cases[] = {
        {"noise.flac", noise, 0},
        {"cut.flac", flac.substr(0, flac.size() * 4 / 10), 0},
        {"cut.wma", wma.substr(0, wma.size() * 4 / 10), 0},
        {"list.m4a", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nwhole.m4a\n", 0},
        {"chained.ogg", ogg + ogg, 2 * Seconds},
        {"understated.flac", understated, Seconds},
    };
    std::filesystem::remove(folder.file("whole.flac"));
    std::filesystem::remove(folder.file("whole.wma"));
    std::filesystem::remove(folder.file("whole.ogg"));
    form->tsInOut->chRemoveFromList->setChecked(false);
    form->tsInOut->chOverwrite->setChecked(true);
    for (const bool deleteInput : {false, true}) {
        SCOPED_TRACE(deleteInput ? "delete input" : "keep input");
        form->fileList().selectAll();
        form->fileList().removeSelected();
        for (const Case& c : cases) {
            folder.write(c.name, c.bytes);
            std::remove(
                folder.file(std::string(c.name).substr(0, std::string(c.name).find('.')) + ".mp3")
                    .c_str());
            add(folder.file(c.name));
        }
        form->tsInOut->chDeleteInput->setChecked(deleteInput);
        press(Qt::Key_F9);
        int failed = 0;
        for (std::size_t row = 0; row < std::size(cases); ++row) {
            const Case& c = cases[row];
            SCOPED_TRACE(c.name);
            const std::string mp3 =
                folder.file(std::string(c.name).substr(0, std::string(c.name).find('.')) + ".mp3");
            const bool converted = form->fileList().entry(static_cast<int>(row)).ResultCode == "0";
            failed += converted ? 0 : 1;
            if (c.seconds == 0) {
                EXPECT_FALSE(converted);
                EXPECT_FALSE(exists(mp3)) << "broken audio took the real name";
            }
            // Without deleting, a source whose header names less than it holds gives the
            // audio the header names, as the encoder reads it; its source stays.
            if (converted) {
                EXPECT_GT(lengthWithMutagen(mp3), 0.5);
            }
            if (!exists(folder.file(c.name))) {
                ASSERT_TRUE(deleteInput);
                EXPECT_NEAR(lengthWithMutagen(mp3), c.seconds, 0.1) << "a source went short";
            } else {
                EXPECT_EQ(TempFolder::read(folder.file(c.name)), c.bytes);
            }
        }
        EXPECT_GE(failed, 4);
        const std::string summary = form->summaryBar()->lblRunSummary->text().toStdString();
        EXPECT_NE(summary.find(std::to_string(failed) + " failed"), std::string::npos) << summary;
    }
}

// A MPEG file decoded without a WAV header is measured by its size, so "Delete input files"
// takes it as complete.
TEST_F(LibraryKindsTest, DecodingWithoutAWavHeaderCountsAsComplete) {
    const std::string source = wav("tone.wav", 3.0);
    ASSERT_EQ(QProcess::execute("lame", {"--quiet", QString::fromStdString(source),
                                         QString::fromStdString(folder.file("song.mp3"))}),
              0);
    std::remove(source.c_str());
    add(folder.file("song.mp3"));
    QCheckBox* noHeader = form->findChild<QCheckBox*>("chDisableWavHeader");
    ASSERT_NE(noHeader, nullptr);
    ASSERT_TRUE(noHeader->isEnabled());
    noHeader->click();
    ASSERT_TRUE(form->lameSettings().settings().EXPERT_ADVANCED.DisableWritingWAVHeader);
    form->tsInOut->chDeleteInput->setChecked(true);
    form->tsInOut->chRemoveFromList->setChecked(false);
    press(Qt::Key_F9);
    EXPECT_EQ(codes(), (std::vector<std::string>{"0"}));
    EXPECT_FALSE(exists(folder.file("song.mp3")));
    EXPECT_NE(TempFolder::read(folder.file("song.wav")).compare(0, 4, "RIFF"), 0);
}

// A file the decoder refuses fails with the decoder's own reason, also with several files
// at once, and keeps its input; nothing is left under the output's name.
TEST_F(LibraryKindsTest, DecoderRefusalFailsTheRowWithItsReason) {
    const std::string source = wav("source.wav", Seconds);
    writeSourceFile(source, folder.file("whole.m4a"), {});
    const std::string whole = TempFolder::read(folder.file("whole.m4a"));
    folder.write("cut.m4a", whole.substr(0, whole.size() / 2));
    std::string noise(20000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    folder.write("noise.m4a", noise);
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        form->tsOptions->cbParallelJobs->setCurrentIndex(jobs);
        errors->ClearErrors();
        for (const char* name : {"cut.m4a", "noise.m4a"})
            add(folder.file(name));
        form->tsInOut->chDeleteInput->setChecked(true);
        press(Qt::Key_F9);
        for (const std::string& code : codes())
            EXPECT_EQ(code, "1");
        const std::string text = errorText();
        for (const char* reason : {"brevlin-decode: ", "cut.m4a: ", "noise.m4a: "})
            EXPECT_NE(text.find(reason), std::string::npos) << reason << "\n" << text;
        EXPECT_TRUE(memoHas("brevlin-decode: ")) << "the log has the decoder's words too";
        for (const char* name : {"cut", "noise"}) {
            EXPECT_TRUE(exists(folder.file(std::string(name) + ".m4a"))) << name;
            EXPECT_FALSE(exists(folder.file(std::string(name) + ".mp3"))) << name;
        }
        form->fileList().selectAll();
        form->fileList().removeSelected();
    }
}

// Abort while the decoder waits for its input (a FIFO nobody writes) ends decoder and
// encoder at once: no process of the run is left.
TEST_F(LibraryKindsTest, AbortDuringADecodeLeavesNoProcess) {
    const std::string input = folder.write("held.m4a", "placeholder");
    add(input);
    std::filesystem::remove(input);
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    std::vector<int> encoders;
    QObject::connect(progress, &QWidget::windowTitleChanged, form, [&](const QString& title) {
        if (!title.endsWith(" (1 / 1)"))
            return;
        QTimer::singleShot(0, [&] {
            // Both were started before the caption's turn ended.
            encoders = pipedEncoders();
            EXPECT_EQ(ProcessesWithArgument(input).size(), 1u);
            progress->actAbort->trigger();
        });
    });
    press(Qt::Key_F9);
    EXPECT_EQ(lastLogLine(), "Operation aborted by user!");
    EXPECT_EQ(encoders.size(), 1u);
    EXPECT_TRUE(eventually([&] { return ProcessesWithArgument(input).empty(); }));
    for (const int processId : encoders)
        EXPECT_TRUE(eventually([&] {
            const char processState = ProcessState(processId);
            return processState == 0 || processState == 'Z';
        }));
    EXPECT_FALSE(exists(folder.file("held.mp3")));
}

TEST_F(ConversionTest, AnMp3RowIsDecodedAndNotTagged) {
    add(wav("song.wav"));
    press(Qt::Key_F9);
    ASSERT_TRUE(exists(folder.file("song.mp3")));
    ::mkdir(folder.file("dec").c_str(), 0755);
    std::rename(folder.file("song.mp3").c_str(), folder.file("dec/song.mp3").c_str());
    add(folder.file("dec/song.mp3"));
    captions.clear();
    press(Qt::Key_F9);
    EXPECT_EQ(captions, QStringList({"Decoding... (1 / 1)"}));
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("dec/song.wav").c_str(), &info), 0);
    EXPECT_GT(info.st_size, 44);
    EXPECT_FALSE(memoHas("Adding ID3v2 Tag"));
    EXPECT_EQ(form->fileList().count(), 0);
}

TEST_F(ConversionTest, ReencodingWritesNewFilesWithOnlyTheEncoderFrames) {
    add(wav("take.wav"));
    form->tagPage()->edArtist->setText("Someone");
    press(Qt::Key_F9);
    ::mkdir(folder.file("re").c_str(), 0755);
    std::rename(folder.file("take.mp3").c_str(), folder.file("re/take.mp3").c_str());
    add(folder.file("re/take.mp3"));
    form->tagPage()->edArtist->setText("Somebody else");
    form->lameSettings().settings().SIMPLE.Quality.setPosition(5);
    captions.clear();
    press(Qt::Key_F8);
    EXPECT_EQ(captions, QStringList({"Re-encoding... (1 / 1)"}));
    // The encoder carries the old tag over; the run only replaces the encoder frames.
    auto before = mutagenFrames(folder.file("re/take.mp3"));
    auto after = mutagenFrames(folder.file("re/take_NEW.mp3"));
    EXPECT_EQ(before["TSSE"], "-V 2 --vbr-new");
    EXPECT_EQ(after["TSSE"], "-V 5 --vbr-new");
    EXPECT_EQ(after["TENC"], TagWriter::EncodedByText());
    EXPECT_EQ(after["TPE1"], "Someone");
    before.erase("TSSE");
    after.erase("TSSE");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(form->converting()); // the re-encode run is over
}

// The fields and the cover a FLAC or Ogg test file carries, with texts beyond Latin-1.
SourceFileTags albumTags() {
    SourceFileTags tags;
    tags.fields = {{"TITLE", "Пётр и волк"},
                   {"ARTIST", "Сергей Прокофьев"},
                   {"ALBUM", "東京 ☃"},
                   {"ALBUMARTIST", "Orchestre"},
                   {"SUBTITLE", "Op. 67"},
                   {"COMPOSER", "Prokofiev"},
                   {"CONDUCTOR", "Ančerl"},
                   {"GENRE", "Classical"},
                   {"GROUPING", "Symphony"},
                   {"DATE", "1936-05-02"},
                   {"TRACKNUMBER", "3"},
                   {"TRACKTOTAL", "12"},
                   {"DISCNUMBER", "1"},
                   {"DISCTOTAL", "2"},
                   {"COMMENT", "Ελληνικά"},
                   {"REPLAYGAIN_TRACK_GAIN", "-3.20 dB"},
                   {"MUSICBRAINZ_TRACKID", "rec-id"},
                   {"LYRICS", "Пётр идёт"}};
    tags.coverData = std::string("\x89PNG\r\n\x1a\n\0cover", 14);
    return tags;
}

TEST_F(ConversionTest, FlacAndOggFilesCarryTheirTagsWhereTheTagPageIsEmpty) {
    wav("tone.wav");
    const SourceFileTags tags = albumTags();
    writeSourceFile(folder.file("tone.wav"), folder.file("a.flac"), tags);
    writeSourceFile(folder.file("tone.wav"), folder.file("b.OGG"), tags);
    add(folder.file("a.flac"));
    add(folder.file("b.OGG"));
    EXPECT_EQ(form->fileList().entry(1).Kind, "ogg");
    // A typed field wins for every file; the empty ones take each file's own value.
    form->tagPage()->edTitle->clear();
    form->tagPage()->chAutoNumbering->setChecked(false);
    form->tagPage()->edArtist->setText("Typed ☃");
    form->tsInOut->chRemoveFromList->setChecked(false);
    press(Qt::Key_F9);

    EXPECT_EQ(codes(), (std::vector<std::string>{"0", "0"}));
    for (const char* name : {"a.mp3", "b.mp3"}) {
        SCOPED_TRACE(name);
        ReadTags read = readTagsWithMutagen(folder.file(name));
        EXPECT_EQ(read.v2["TSSE"], "-V 2 --vbr-new");
        read.v2.erase("TSSE");
        EXPECT_EQ(read.merged["TXXX:REPLAYGAIN_TRACK_GAIN"], "-3.20 dB");
        EXPECT_EQ(read.merged["UFID:http://musicbrainz.org"], "rec-id");
        EXPECT_EQ(read.merged["USLT::eng"], "Пётр идёт");
        EXPECT_EQ(read.merged.count("COMM:ID3v1 Comment:eng"), 0u);
        EXPECT_EQ(read.v1GenreByte, 32); // "Classical"
        for (const char* id : {"TXXX", "UFID", "USLT"})
            read.v2.erase(id);
        EXPECT_EQ(read.v2,
                  (std::map<std::string, std::string>{{"TIT2", "Пётр и волк"},
                                                      {"TPE1", "Typed ☃"},
                                                      {"TALB", "東京 ☃"},
                                                      {"TPE2", "Orchestre"},
                                                      {"TIT3", "Op. 67"},
                                                      {"TCOM", "Prokofiev"},
                                                      {"TPE3", "Ančerl"},
                                                      {"TCON", "Classical"},
                                                      {"TIT1", "Symphony"},
                                                      {"TYER", "1936"},
                                                      {"TRCK", "3/12"},
                                                      {"TPOS", "1/2"},
                                                      {"COMM", "Ελληνικά"},
                                                      {"TENC", TagWriter::EncodedByText()}}));
        EXPECT_EQ(read.v2Count["APIC"], 1);
        EXPECT_EQ(read.coverType, 3);
        EXPECT_EQ(read.coverMimeType, "image/png");
        EXPECT_EQ(read.coverData, tags.coverData);
        // The ID3v1 tag follows the frames: what fits Latin-1 is there, the rest left out.
        EXPECT_TRUE(read.hasV1);
        EXPECT_EQ(read.v1["TRCK"], "3");
        EXPECT_EQ(read.v1["TIT2"], "");
    }
    EXPECT_EQ(errors->ErrorCount(), 0);
}

// Which title and track number a file gets, from the tag page's title (left empty, the
// file-name placeholder, or typed with a typed track number), auto numbering on or off,
// and the file's own tags. Rows 1 to 3 of five are converted, in list order: the run
// numbers them 1 to 3.
TEST_F(ConversionTest, SourceTitlesAndTrackNumbersComeBeforePlaceholdersAndAutoNumbering) {
    ::mkdir(folder.file("t").c_str(), 0755);
    wav("tone.wav", 0.2);
    const auto source = [this](const char* name,
                               std::vector<std::pair<std::string, std::string>> fields) {
        SourceFileTags tags;
        tags.fields = std::move(fields);
        writeSourceFile(folder.file("tone.wav"), folder.file(std::string("t/") + name), tags);
    };
    source("a.flac", {{"TITLE", "Café Müller"}, {"TRACKNUMBER", "5"}, {"TRACKTOTAL", "10"}});
    source("b.ogg", {{"TITLE", "Пётр"}, {"TRACKNUMBER", "3/12"}});
    writeSineWav(folder.file("t/c.wav"), 0.2);
    source("d.flac", {{"ARTIST", "No title, no number"}});
    source("e.ogg", {{"TITLE", "Never converted"}, {"TRACKNUMBER", "9"}});
    for (const char* name : {"a.flac", "b.ogg", "c.wav", "d.flac", "e.ogg"})
        add(folder.file(std::string("t/") + name));
    form->tsInOut->chOverwrite->setChecked(true);
    form->tsInOut->chRemoveFromList->setChecked(false);

    enum class Title { Empty, Placeholder, Typed };
    struct Case {
        Title title;
        bool autoNumbering;
        // TIT2 and TRCK of b, c and d; "-" for no frame.
        std::string b[2], c[2], d[2];
    };
    const Case cases[] = {
        {Title::Empty, true, {"Пётр", "3/12"}, {"-", "2/3"}, {"-", "3/3"}},
        {Title::Empty, false, {"Пётр", "3/12"}, {"-", "-"}, {"-", "-"}},
        {Title::Placeholder, true, {"Пётр", "3/12"}, {"c", "2/3"}, {"d", "3/3"}},
        {Title::Placeholder, false, {"Пётр", "3/12"}, {"c", "-"}, {"d", "-"}},
        {Title::Typed, true, {"Typed", "3/12"}, {"Typed", "2/3"}, {"Typed", "3/3"}},
        {Title::Typed, false, {"Typed", "7"}, {"Typed", "7"}, {"Typed", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.title)) + (c.autoNumbering ? " auto" : ""));
        TagPage* page = form->tagPage();
        page->ClearTagControls();
        if (c.title == Title::Empty)
            page->edTitle->clear();
        if (c.title == Title::Typed) {
            page->edTitle->setText("Typed");
            page->cbTrackNo->setEditText("7");
        }
        page->chAutoNumbering->setChecked(c.autoNumbering);
        for (int row = 0; row < 5; ++row)
            form->fileList().setSelected(row, row >= 1 && row <= 3);
        press(Qt::Key_F9);
        ASSERT_EQ(codes()[1] + codes()[2] + codes()[3], "000");
        EXPECT_FALSE(exists(folder.file("t/a.mp3")));
        EXPECT_FALSE(exists(folder.file("t/e.mp3")));
        for (const auto& [name, expected] : {std::pair{"b", c.b}, {"c", c.c}, {"d", c.d}}) {
            std::map<std::string, std::string> frames =
                mutagenFrames(folder.file(std::string("t/") + name + ".mp3"));
            const auto frame = [&frames](const char* id) {
                return frames.count(id) ? frames[id] : std::string("-");
            };
            EXPECT_EQ(frame("TIT2"), expected[0]) << name;
            EXPECT_EQ(frame("TRCK"), expected[1]) << name;
        }
    }
}

// Two albums whose files share names, converted with "Keep folder structure" into an
// empty folder: every file at its place below it, nothing asked, nothing lost.
TEST_F(ConversionTest, KeepFolderStructureRebuildsTheTreeBelowTheOutputFolder) {
    for (const char* name : {"m", "m/A (1999)", "m/B", "m/B/CD2"})
        ::mkdir(folder.file(name).c_str(), 0755);
    wav("tone.wav", 0.2);
    const char* const inputs[] = {"m/A (1999)/01 - Café Müller.flac", "m/B/01 - Café Müller.flac",
                                  "m/B/CD2/01 - Café Müller.flac"};
    SourceFileTags tags;
    tags.fields = {{"TITLE", "Café Müller"}, {"TRACKNUMBER", "1"}};
    for (const char* input : inputs) {
        writeSourceFile(folder.file("tone.wav"), folder.file(input), tags);
        add(folder.file(input));
    }
    form->tsInOut->setOutputChoice(false, true);
    form->tsInOut->edOutDir->setText(QString::fromStdString(folder.file("out")));
    ASSERT_TRUE(form->tsInOut->chKeepFolders->isEnabled());
    form->tsInOut->chKeepFolders->setChecked(true);
    press(Qt::Key_F9);

    EXPECT_EQ(form->fileList().count(), 0);
    for (const char* output : {"out/A (1999)/01 - Café Müller.mp3", "out/B/01 - Café Müller.mp3",
                               "out/B/CD2/01 - Café Müller.mp3"}) {
        ASSERT_TRUE(exists(folder.file(output))) << output;
        EXPECT_EQ(mutagenFrames(folder.file(output))["TIT2"], "Café Müller") << output;
    }
    EXPECT_FALSE(memoHas("written earlier in this run"));
    EXPECT_EQ(errors->ErrorCount(), 0);
}

// A two-album tree converted with "File names from tags" into an empty folder: every file
// at the name its tags give, nothing asked, the cover carried over.
TEST_F(ConversionTest, FileNamesFromTagsNameEveryFileOfATree) {
    for (const char* name : {"m", "m/A (1999)", "m/B"})
        ::mkdir(folder.file(name).c_str(), 0755);
    wav("tone.wav", 0.2);
    struct Source {
        const char* input;
        const char* artist;
        const char* album;
        const char* track;
        const char* title;
        const char* output;
    } const sources[] = {
        {"m/A (1999)/01.flac", "Pina", "Café Müller", "1", "Ёлка",
         "out/Pina/Café Müller/01 - Ёлка.mp3"},
        {"m/A (1999)/02.flac", "Pina", "Café Müller", "2/10", "AC/DC",
         "out/Pina/Café Müller/02 - AC_DC.mp3"},
        {"m/B/01.flac", "Other", "..", "1", "Same", "out/Other/01 - Same.mp3"},
    };
    for (const Source& source : sources) {
        SourceFileTags tags;
        tags.fields = {{"ARTIST", source.artist},
                       {"ALBUM", source.album},
                       {"TRACKNUMBER", source.track},
                       {"TITLE", source.title}};
        tags.coverData = "cover of " + std::string(source.input);
        writeSourceFile(folder.file("tone.wav"), folder.file(source.input), tags);
        add(folder.file(source.input));
    }
    struct Questions : OverwriteAnswerer {
        std::vector<std::string> asked;
        void askOverwrite(const std::string& message,
                          std::function<void(QueryAnswer)> answered) override {
            asked.push_back(message);
            answered(QueryAnswer::No);
        }
    } questions;
    form->setOverwriteAnswerer(&questions);
    form->tsInOut->setOutputChoice(false, true);
    form->tsInOut->edOutDir->setText(QString::fromStdString(folder.file("out")));
    form->tsInOut->chNamesFromTags->setChecked(true);
    ASSERT_EQ(form->tsInOut->edNamePattern->text(), "<artist>/<album>/<track> - <title>");
    press(Qt::Key_F9);

    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(form->fileList().count(), 0);
    EXPECT_EQ(errors->ErrorCount(), 0);
    for (const Source& source : sources) {
        const std::string output = folder.file(source.output);
        ASSERT_TRUE(exists(output)) << output;
        const ReadTags tags = readTagsWithMutagen(output);
        EXPECT_EQ(tags.v2.at("TIT2"), source.title) << output;
        EXPECT_EQ(tags.v2Count.count("APIC") ? tags.v2Count.at("APIC") : 0, 1) << output;
        EXPECT_EQ(tags.coverData, "cover of " + std::string(source.input)) << output;
    }
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.file("out")))
        if (entry.is_regular_file())
            written.push_back(entry.path().string());
    EXPECT_EQ(written.size(), 3u);
}

// A two-disc album whose discs share track numbers and titles: the default pattern puts the
// disc in front of the track, so every file has its own name without a question. A second
// run over the same files asks once, and "Keep both" writes numbered files beside them.
TEST_F(ConversionTest, TheDiscsOfAnAlbumGetTheirOwnNamesAndARunOverThemAsksOnce) {
    wav("tone.wav", 0.2);
    for (const char* disc : {"1", "2"})
        for (const char* track : {"1", "2"}) {
            SourceFileTags tags;
            tags.fields = {{"ARTIST", "Band"},
                           {"ALBUM", "Live"},
                           {"TRACKNUMBER", track},
                           {"TITLE", track[0] == '1' ? "Intro" : "Song"},
                           {"DISCNUMBER", disc}};
            const std::string name = std::string("d") + disc + "t" + track + ".flac";
            writeSourceFile(folder.file("tone.wav"), folder.file(name), tags);
            add(folder.file(name));
        }
    TFormQuery query(lang, form);
    QueryAnswerer answerer(query);
    form->setOverwriteAnswerer(&answerer);
    WhenShown keepBoth(&query, [&query] { query.btnKeepBoth->click(); });
    form->tsInOut->setOutputChoice(false, true);
    form->tsInOut->edOutDir->setText(QString::fromStdString(folder.file("out")));
    form->tsInOut->chNamesFromTags->setChecked(true);
    form->tsInOut->chRemoveFromList->setChecked(false);
    press(Qt::Key_F9);
    EXPECT_EQ(keepBoth.shown, 0);
    const std::vector<std::string> names = {"1-01 - Intro.mp3", "1-02 - Song.mp3",
                                            "2-01 - Intro.mp3", "2-02 - Song.mp3"};
    const auto written = [this] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("out/Band/Live")))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(written(), names);
    EXPECT_EQ(codes(), std::vector<std::string>(4, "0"));
    EXPECT_EQ(readTagsWithMutagen(folder.file("out/Band/Live/2-01 - Intro.mp3")).v2.at("TPOS"),
              "2");
    const std::string first = TempFolder::read(folder.file("out/Band/Live/1-01 - Intro.mp3"));

    form->fileList().selectAll();
    press(Qt::Key_F9);
    form->setOverwriteAnswerer(nullptr);
    EXPECT_EQ(keepBoth.shown, 1);
    EXPECT_EQ(written(), (std::vector<std::string>{"1-01 - Intro (2).mp3", "1-01 - Intro.mp3",
                                                   "1-02 - Song (2).mp3", "1-02 - Song.mp3",
                                                   "2-01 - Intro (2).mp3", "2-01 - Intro.mp3",
                                                   "2-02 - Song (2).mp3", "2-02 - Song.mp3"}));
    EXPECT_EQ(TempFolder::read(folder.file("out/Band/Live/1-01 - Intro.mp3")), first);
}

// The preview under the pattern shows the output of the first selected file as the pattern
// is typed and as the selection changes.
TEST_F(ConversionTest, ThePreviewFollowsThePatternAndTheSelection) {
    wav("tone.wav", 0.2);
    for (const auto& [name, title] : {std::pair{"x.flac", "First"}, {"y.flac", "Second"}}) {
        SourceFileTags tags;
        tags.fields = {{"ARTIST", "Pina"}, {"TITLE", title}, {"TRACKNUMBER", "3"}};
        writeSourceFile(folder.file("tone.wav"), folder.file(name), tags);
        add(folder.file(name));
    }
    InOutPage* page = form->tsInOut;
    page->setOutputChoice(false, true);
    // An output folder too long for the line: the label keeps the path's end.
    const std::string out = folder.file(std::string(120, 'o'));
    page->edOutDir->setText(QString::fromStdString(out));
    EXPECT_FALSE(page->edNamePattern->isEnabled());
    EXPECT_FALSE(page->lblNamePreview->isVisible());
    page->chNamesFromTags->setChecked(true);
    ASSERT_TRUE(page->edNamePattern->isEnabled());
    ASSERT_TRUE(page->lblNamePreview->isVisible());
    // The label shows as much as fits; its hint holds the whole path.
    const auto preview = [page] { return page->lblNamePreview->toolTip().toStdString(); };
    EXPECT_EQ(preview(), out + "/Pina/03 - First.mp3");
    EXPECT_TRUE(page->lblNamePreview->text().contains(QChar(0x2026)));
    EXPECT_TRUE(page->lblNamePreview->text().endsWith("/Pina/03 - First.mp3"));

    page->edNamePattern->clear();
    page->edNamePattern->setFocus();
    QTest::keyClicks(page->edNamePattern, "<title> (<art");
    EXPECT_EQ(preview(), out + "/First (<art.mp3");
    QTest::keyClicks(page->edNamePattern, "ist>)");
    EXPECT_EQ(preview(), out + "/First (Pina).mp3");

    selectOnly(1);
    EXPECT_EQ(preview(), out + "/Second (Pina).mp3");
    // A text typed on the tag page is what the tag gets, so the name takes it too.
    form->pc->setCurrentWidget(form->tsTag);
    form->tagPage()->edArtist->setText("Typed");
    form->pc->setCurrentWidget(page);
    EXPECT_EQ(preview(), out + "/Second (Typed).mp3");
    selectOnly(-1);
    EXPECT_EQ(preview(), "");
    page->chNamesFromTags->setChecked(false);
    EXPECT_FALSE(page->lblNamePreview->isVisible());
}

// "~/Music-mp3" is the folder in the home folder, as a shell reads it: the field shows
// the full path once left, and the run, the preview, the script and "Open output folder"
// all use it; no folder named "~" appears where the program was started.
TEST_F(ConversionTest, ATildeOutputFolderIsTheHomeFolder) {
    const std::string home = folder.file("home");
    ::mkdir(home.c_str(), 0755);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home));
    struct RestoreHome {
        QByteArray value;
        ~RestoreHome() { qputenv("HOME", value); }
    } restoreHome{oldHome};
    const std::string cwdTilde = std::filesystem::current_path().string() + "/~";
    ASSERT_FALSE(exists(cwdTilde));

    add(wav("x.wav", 0.2));
    InOutPage* page = form->tsInOut;
    page->setOutputChoice(false, true);
    page->chNamesFromTags->setChecked(true);
    page->edNamePattern->setText("<filename>");
    page->edOutDir->clear();
    page->edOutDir->setFocus();
    QTest::keyClicks(page->edOutDir, "~/Music-mp3");
    // The preview means the folder before the field is left.
    EXPECT_EQ(page->lblNamePreview->toolTip().toStdString(), home + "/Music-mp3/x.mp3");
    QTest::keyClick(page->edOutDir, Qt::Key_Return);
    EXPECT_EQ(page->edOutDir->text().toStdString(), home + "/Music-mp3");
    page->edOutDir->setText("Music-mp3");
    EXPECT_EQ(form->conversionCommands().scriptInput().options.outputFolder, home + "/Music-mp3");
    page->chNamesFromTags->setChecked(false);
    press(Qt::Key_F9);

    EXPECT_TRUE(exists(home + "/Music-mp3/x.mp3"));
    EXPECT_FALSE(exists(cwdTilde));
    EXPECT_FALSE(exists(std::filesystem::current_path().string() + "/Music-mp3"));
    struct Opened : UrlOpener {
        std::vector<std::string> addresses;
        void open(const std::string& address) override { addresses.push_back(address); }
    } opened;
    form->setUrlOpener(&opened);
    form->summaryBar()->btnOpenOutputFolder->click();
    EXPECT_EQ(opened.addresses, std::vector<std::string>{home + "/Music-mp3"});
}

// "Names safe for any file system": off by default; on, the names from tags lose what a
// FAT32 stick refuses, in the preview and in the run alike.
TEST_F(ConversionTest, SafeNamesFromTagsAreWhatTheRunWrites) {
    wav("tone.wav", 0.2);
    SourceFileTags tags;
    tags.fields = {
        {"ARTIST", "AC/DC: Live"}, {"ALBUM", "Who's Next?..."}, {"TITLE", "Why? \"Me\""}};
    writeSourceFile(folder.file("tone.wav"), folder.file("x.flac"), tags);
    add(folder.file("x.flac"));
    InOutPage* page = form->tsInOut;
    page->setOutputChoice(false, true);
    page->edOutDir->setText(QString::fromStdString(folder.file("out")));
    EXPECT_FALSE(page->chSafeNames->isEnabled());
    page->chNamesFromTags->setChecked(true);
    ASSERT_TRUE(page->chSafeNames->isEnabled());
    EXPECT_FALSE(page->chSafeNames->isChecked());
    const auto preview = [page] { return page->lblNamePreview->toolTip().toStdString(); };
    EXPECT_EQ(preview(), folder.file("out/AC_DC: Live/Who's Next?.../01 - Why? \"Me\".mp3"));
    page->chSafeNames->setChecked(true);
    const std::string safe = folder.file("out/AC_DC_ Live/Who's Next_/01 - Why_ _Me_.mp3");
    EXPECT_EQ(preview(), safe);
    press(Qt::Key_F9);
    EXPECT_EQ(errors->ErrorCount(), 0);
    ASSERT_TRUE(exists(safe));
    EXPECT_EQ(mutagenFrames(safe)["TIT2"], "Why? \"Me\"");
}

// With "Take tags from FLAC and Ogg files" unchecked a FLAC file is tagged like a WAV;
// and WAV, AIFF and MP3 sources give the same bytes whether the box is checked or not.
TEST_F(ConversionTest, TheCheckBoxOffTagsFlacLikeAWavAndOtherKindsNeverChange) {
    ::mkdir(folder.file("w").c_str(), 0755);
    ::mkdir(folder.file("f").c_str(), 0755);
    ::mkdir(folder.file("re").c_str(), 0755);
    wav("w/x.wav");
    writeSourceFile(folder.file("w/x.wav"), folder.file("f/x.flac"), albumTags());
    std::filesystem::copy_file(folder.file("w/x.wav"), folder.file("w/y.aiff"));
    form->tagPage()->edAlbum->setText("Typed album");
    form->tagPage()->chAutoNumbering->setChecked(false);
    form->tsInOut->chOverwrite->setChecked(true);
    form->tsInOut->chRemoveFromList->setChecked(false);
    add(folder.file("w/x.wav"));
    add(folder.file("w/y.aiff"));
    press(Qt::Key_F9);
    std::filesystem::copy_file(folder.file("w/x.mp3"), folder.file("re/z.mp3"));
    add(folder.file("re/z.mp3"));
    selectOnly(2);
    press(Qt::Key_F8);
    const std::string outputs[] = {"w/x.mp3", "w/y.mp3", "re/z_NEW.mp3"};
    std::map<std::string, std::string> checked;
    for (const auto& name : outputs)
        checked[name] = TempFolder::read(folder.file(name));

    form->tagPage()->chTagFromSource->setChecked(false);
    for (int row = 0; row < 3; ++row)
        form->fileList().setSelected(row, row < 2);
    add(folder.file("f/x.flac"));
    press(Qt::Key_F9);
    selectOnly(2);
    press(Qt::Key_F8);
    for (const auto& name : outputs)
        EXPECT_TRUE(TempFolder::read(folder.file(name)) == checked[name]) << name;
    EXPECT_EQ(mutagenFrames(folder.file("f/x.mp3")), mutagenFrames(folder.file("w/x.mp3")));
    EXPECT_EQ(readTagsWithMutagen(folder.file("f/x.mp3")).v2Count.count("APIC"), 0u);
}

TEST_F(ConversionTest, CtrlOAddsFilesAndNeverLoadsLameSettings) {
    chooseInNextDialog(
        {QString::fromStdString(wav("a.wav")), QString::fromStdString(wav("b.wav"))});
    press(Qt::Key_O, Qt::ControlModifier);
    // The dialog opens without a loop of its own; its choice arrives on the event loop.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->fileList().count() == 2; }, 10000));
    EXPECT_TRUE(form->actions()->actEncode->isEnabled());
    EXPECT_FALSE(form->actions()->actReencode->isEnabled());
    EXPECT_TRUE(form->actions()->actSelectAll->isEnabled());
}

TEST_F(ConversionTest, HandedOverFilesReachTheListThroughThePendingQueue) {
    form->receiveHandOff({wav("second.wav")});
    EXPECT_EQ(form->fileIntake().PendingFiles().size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->fileList().count() == 1; }, 10000));
    EXPECT_TRUE(form->fileIntake().PendingFiles().empty());
}

TEST_F(ConversionTest, FilesDroppedOnTheWindowJoinTheList) {
    QMimeData data;
    folder.write("cover.mka", "mka");
    folder.write("Notes.TXT", "text");
    folder.write("b.mka", "mka");
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(wav("dropped.wav"))),
                  QUrl::fromLocalFile(QString::fromStdString(folder.file("cover.mka"))),
                  QUrl::fromLocalFile(QString::fromStdString(folder.file("Notes.TXT"))),
                  QUrl::fromLocalFile(QString::fromStdString(folder.file("b.mka")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
    ASSERT_EQ(form->fileList().count(), 1);
    EXPECT_EQ(form->fileList().entry(0).FileName, "dropped.wav");
    // What the list does not take is counted in the status bar, with its kinds.
    EXPECT_EQ(form->summaryBar()->currentMessage(),
              "3 dropped files left out (kinds not supported: mka, txt)");
}

class FakeEncoderTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        form->tsOptions->edLameExe->setText(FAKE_LAME);
        ASSERT_EQ(form->lamePath(), FAKE_LAME);
        qputenv("FAKE_LAME_LINES", "40");
        qputenv("FAKE_LAME_DELAY_MS", "10");
        qputenv("FAKE_LAME_EXIT", "0");
        // Short sources, so that the fake encoder's few bytes count as their whole audio.
        for (const char* name : {"1.wav", "2.wav", "3.wav"})
            add(shortWav(name));
    }
    void TearDown() override {
        qunsetenv("FAKE_LAME_GATE");
        qunsetenv("FAKE_LAME_GATED");
        ConversionTest::TearDown();
    }
    // The encoder of every file whose path holds `gated` waits after its lines until the
    // test releases it, or until it is stopped.
    void gate(const char* gated) {
        const std::string fifo = folder.file("gate");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        qputenv("FAKE_LAME_GATE", QByteArray::fromStdString(fifo));
        qputenv("FAKE_LAME_GATED", gated);
    }
    // Lets a waiting encoder go on (waits for it to reach the gate first).
    void releaseGate() {
        const int fd = ::open(folder.file("gate").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // Runs `what` from inside the run once the caption of file `fileNo` shows.
    void whenFileStarts(int fileNo, std::function<void()> what, int fileCount = 3) {
        const QString tail = QString(" (%1 / %2)").arg(fileNo).arg(fileCount);
        QObject::connect(progress, &QWidget::windowTitleChanged, form,
                         [tail, what](const QString& title) {
                             if (title.endsWith(tail))
                                 QTimer::singleShot(0, what);
                         });
    }
};

TEST_F(FakeEncoderTest, AbortInTheSecondFileDeletesItsOutputAndKeepsTheRows) {
    gate("2.wav");
    bool closeRefused = false;
    whenFileStarts(2, [this, &closeRefused] {
        closeRefused = !form->close();
        progress->actAbort->trigger();
    });
    press(Qt::Key_F9);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(exists(folder.file("1.mp3")));
    EXPECT_FALSE(exists(folder.file("2.mp3")));
    EXPECT_FALSE(exists(folder.file("3.mp3")));
    EXPECT_EQ(codes(), (std::vector<std::string>{"0", "1", ""}));
    EXPECT_EQ(lastLogLine(), "Operation aborted by user!");
    EXPECT_EQ(progress->actAbort->text(), "Close");
    // The total gauge shows what was done; the log shows its last line.
    EXPECT_GT(progress->pbTotal->value(), 0);
    EXPECT_LT(progress->pbTotal->value(), 100);
    const QTextCursor last =
        progress->me->cursorForPosition(QPoint(0, progress->me->viewport()->height() - 1));
    EXPECT_EQ(last.block().text().toStdString(), progress->memoLines().back());
}

// The second file completes as any other: tagged, put in place and its row removed; no
// third file starts.
TEST_F(FakeEncoderTest, AbortAfterCurrentFileFinishesTheSecondAndStartsNoThird) {
    gate("2.wav");
    whenFileStarts(2, [this] {
        progress->actAbortA->trigger();
        releaseGate();
    });
    press(Qt::Key_F9);
    EXPECT_EQ(TempFolder::read(folder.file("2.mp3")).substr(0, 3), "ID3"); // tagged
    EXPECT_FALSE(exists(folder.file("3.mp3")));
    ASSERT_EQ(form->fileList().count(), 1);
    EXPECT_EQ(form->fileList().entry(0).FileName, "3.wav");
    EXPECT_EQ(lastLogLine(), "Operation aborted by user!");
}

TEST_F(FakeEncoderTest, DuringARunTheListTakesFilesAndSelectionChangesPickTheRemainingRows) {
    form->tsInOut->chRemoveFromList->setChecked(false);
    form->fileList().setSelected(1, false);
    gate("1.wav");
    std::map<std::string, bool> enabled;
    whenFileStarts(
        1,
        [this, &enabled] {
            MainActions& a = *form->actions();
            for (QAction* action : {a.actAddFiles, a.actLoadFileList, a.actSelectAll,
                                    a.actInvertSelection, a.actRemoveSelected, a.actEncode})
                enabled[action->objectName().toStdString()] = action->isEnabled();
            // Rows 1 and 3 were selected: the run goes on with row 2 only.
            press(Qt::Key_I, Qt::ControlModifier);
            add(folder.write("4.wav", "not really audio"));
            releaseGate();
        },
        2);
    press(Qt::Key_F9);
    EXPECT_EQ(enabled, (std::map<std::string, bool>{{"actAddFiles", true},
                                                    {"actLoadFileList", true},
                                                    {"actSelectAll", true},
                                                    {"actInvertSelection", true},
                                                    {"actRemoveSelected", false},
                                                    {"actEncode", false}}));
    // The added row is selected but lies behind the rows the run started with.
    EXPECT_EQ(codes(), (std::vector<std::string>{"0", "0", "", ""}));
    EXPECT_TRUE(form->fileList().entry(3).Selected);
    EXPECT_FALSE(exists(folder.file("3.mp3")));
    EXPECT_FALSE(exists(folder.file("4.mp3")));
    EXPECT_TRUE(form->actions()->actRemoveSelected->isEnabled());
}

// "Add files" during a run opens its dialog and returns: the run goes on in the
// application's event loop, and the chosen files join the list when the dialog closes.
TEST_F(FakeEncoderTest, AddFilesDuringARunReturnsAtOnceAndAddsTheChosenRows) {
    form->tsInOut->chRemoveFromList->setChecked(false);
    const QString added = QString::fromStdString(folder.write("4.wav", "not really audio"));
    gate("1.wav");
    bool returnedWithDialogOpen = false;
    whenFileStarts(1, [this, added, &returnedWithDialogOpen] {
        form->actions()->actAddFiles->trigger();
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        returnedWithDialogOpen = dialog && dialog->isVisible() && form->converting();
        if (dialog) {
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(added);
            static_cast<QDialog*>(dialog)->accept();
        }
        releaseGate();
    });
    press(Qt::Key_F9);
    EXPECT_TRUE(returnedWithDialogOpen);
    ASSERT_EQ(form->fileList().count(), 4);
    EXPECT_EQ(form->fileList().entry(3).FileName, "4.wav");
    EXPECT_EQ(codes(), (std::vector<std::string>{"0", "0", "0", ""}));
}

TEST_F(FakeEncoderTest, MinimizeToTrayDuringARunHidesBothWindowsAndTheTrayBringsThemBack) {
    bool hiddenBoth = false;
    bool shownBoth = false;
    form->ti->setTrayAvailableProbe([] { return true; });
    whenFileStarts(2, [this, &hiddenBoth, &shownBoth] {
        form->actions()->actMinimizeToTray->trigger();
        hiddenBoth = !form->isVisible() && !progress->isVisible();
        form->ti->handleMessage(TTrayIcon::LeftButtonDown, Qt::NoModifier, {});
        form->ti->handleMessage(TTrayIcon::LeftButtonUp, Qt::NoModifier, {});
        shownBoth = form->isVisible() && progress->isVisible();
    });
    press(Qt::Key_F9);
    EXPECT_TRUE(hiddenBoth);
    EXPECT_TRUE(shownBoth);
    EXPECT_EQ(form->ti->Hint(), "Brevlin 1.8");
}

// Without a notification area nothing could bring a hidden window back: the command
// minimizes instead, and a hand-off (a plain second start too) restores the window.
TEST_F(FakeEncoderTest, WithoutATrayMinimizeToTrayMinimizesAndAHandOffRestores) {
    form->ti->setTrayAvailableProbe([] { return false; });
    bool minimizedBoth = false;
    bool restoredBoth = false;
    whenFileStarts(2, [this, &minimizedBoth, &restoredBoth] {
        form->actions()->actMinimizeToTray->trigger();
        minimizedBoth = form->isVisible() && form->isMinimized() && progress->isMinimized();
        form->receiveHandOff({});
        restoredBoth = form->isVisible() && !form->isMinimized() && progress->isVisible() &&
                       !progress->isMinimized();
    });
    press(Qt::Key_F9);
    EXPECT_TRUE(minimizedBoth);
    EXPECT_TRUE(restoredBoth);

    form->ti->setTrayAvailableProbe([] { return true; });
    form->actions()->actMinimizeToTray->trigger();
    EXPECT_FALSE(form->isVisible());
    form->receiveHandOff({});
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FakeEncoderTest, TerminationDuringARunAbortsAndClosesAfterIt) {
    gate("2.wav");
    form->closeSequence().handleQuitRequests();
    bool closed = false;
    QObject::connect(form, &TFormMain::closed, [&closed] { closed = true; });
    whenFileStarts(2, [] { std::raise(SIGTERM); });
    press(Qt::Key_F9);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(exists(folder.file("3.mp3")));
    EXPECT_TRUE(exists(paths.settingsFile()));
}

// "Terminate application" during a run: the encoder is stopped and its partial output
// removed before the program's entry is asked to end with status 1; no close sequence.
TEST_F(FakeEncoderTest, TerminateApplicationDuringARunStopsTheEncoderAndEndsWithStatusOne) {
    gate("2.wav");
    std::vector<int> requested;
    bool runningAtEnd = true;
    QObject::connect(form, &TFormMain::programEndRequested, [&](int status) {
        requested.push_back(status);
        runningAtEnd = form->converting();
    });
    bool closed = false;
    QObject::connect(form, &TFormMain::closed, [&closed] { closed = true; });
    whenFileStarts(2, [this] { errors->btnTerminate->click(); });
    press(Qt::Key_F9);
    EXPECT_EQ(requested, std::vector<int>{1});
    EXPECT_FALSE(runningAtEnd);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(exists(folder.file("1.mp3")));
    EXPECT_FALSE(exists(folder.file("2.mp3")));
    EXPECT_FALSE(exists(folder.file("3.mp3")));
    EXPECT_FALSE(exists(paths.settingsFile()));
    const auto leftovers = std::count_if(
        std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator(),
        [](const auto& entry) { return entry.path().filename().string().front() == '.'; });
    EXPECT_EQ(leftovers, 0);
}

TEST_F(FakeEncoderTest, ExistingOutputsAreSkippedWithoutAnyoneToAsk) {
    folder.write("2.mp3", "keep me");
    press(Qt::Key_F9);
    EXPECT_EQ(TempFolder::read(folder.file("2.mp3")), "keep me");
    EXPECT_EQ(form->fileList().count(), 1); // rows 1 and 3 converted and removed
    form->tsInOut->chOverwrite->setChecked(true);
    form->fileList().selectAll();
    press(Qt::Key_F9);
    EXPECT_NE(TempFolder::read(folder.file("2.mp3")).find("fake encoder output"),
              std::string::npos);
}

// The query dialog asks once, before the first file starts, about every output that exists
// already; its answer holds for all of them.
TEST_F(FakeEncoderTest, TheQueryDialogAsksOnceAboutExistingOutputsBeforeTheRun) {
    TFormQuery query(lang, form);
    QueryAnswerer answerer(query);
    form->setOverwriteAnswerer(&answerer);
    struct Case {
        const char* button;   // nullptr: Esc
        std::string replaced; // which of 1, 2, 3 got new output under the old name
        std::string numbered; // which got new output under a numbered name
    } cases[] = {{"btnOverwrite", "123", ""},
                 {"btnKeepBoth", "", "123"},
                 {"btnSkip", "", ""},
                 {nullptr, "", ""}};
    for (const auto& c : cases) {
        for (const char* n : {"1", "2", "3"}) {
            folder.write(std::string(n) + ".mp3", "old");
            std::filesystem::remove(folder.file(std::string(n) + " (2).mp3"));
        }
        bool encoderRanBeforeTheAnswer = true;
        bool runAnswers = false;
        const auto captionsBefore = captions.size();
        WhenShown answer(&query, [&] {
            encoderRanBeforeTheAnswer = captions.size() != captionsBefore;
            runAnswers = query.btnKeepBoth->isVisible() && !query.btnYes->isVisible();
            if (c.button)
                query.findChild<QPushButton*>(c.button)->click();
            else
                QTest::keyClick(&query, Qt::Key_Escape);
        });
        form->tsInOut->chRemoveFromList->setChecked(false);
        form->fileList().selectAll();
        press(Qt::Key_F9);
        EXPECT_EQ(answer.shown, 1) << c.replaced;
        EXPECT_FALSE(encoderRanBeforeTheAnswer);
        EXPECT_TRUE(runAnswers);
        EXPECT_NE(query.lblText->text().toStdString().find(folder.file("3.mp3")),
                  std::string::npos);
        std::string replaced, numbered;
        for (const char* n : {"1", "2", "3"}) {
            if (TempFolder::read(folder.file(std::string(n) + ".mp3")) != "old")
                replaced += n;
            if (exists(folder.file(std::string(n) + " (2).mp3")))
                numbered += n;
        }
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(numbered, c.numbered);
    }
    form->setOverwriteAnswerer(nullptr);
}

// SIGTERM while the question is open: the question goes, nothing more is converted, the
// file it asked about stays as it was, and the program closes.
TEST_F(FakeEncoderTest, TerminationWhileTheQuestionIsOpenEndsTheRunAndCloses) {
    form->closeSequence().handleQuitRequests();
    TFormQuery query(lang, form);
    QueryAnswerer answerer(query);
    form->setOverwriteAnswerer(&answerer);
    folder.write("2.mp3", "old");
    bool closed = false;
    QObject::connect(form, &TFormMain::closed, [&closed] { closed = true; });
    QTimer terminate;
    QObject::connect(&terminate, &QTimer::timeout, [&] {
        if (query.isVisible()) {
            terminate.stop();
            std::raise(SIGTERM);
        }
    });
    terminate.start(0);
    press(Qt::Key_F9);
    form->setOverwriteAnswerer(nullptr);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(query.isVisible());
    EXPECT_EQ(TempFolder::read(folder.file("2.mp3")), "old");
    EXPECT_FALSE(exists(folder.file("3.mp3")));
}

TEST_F(FakeEncoderTest, AFailingEncoderIsLoggedWithItsExitCode) {
    qputenv("FAKE_LAME_EXIT", "7");
    form->fileList().setSelected(1, false);
    form->fileList().setSelected(2, false);
    press(Qt::Key_F9);
    EXPECT_EQ(codes()[0], "7");
    EXPECT_EQ(errors->ErrorCount(), 1);
    EXPECT_TRUE(errors->isVisible());
}

// ---- several files at once ----

// The children of this program that run the given executable, zombies included.
std::vector<int> childrenRunning(const std::string& executable) {
    std::vector<int> found;
    for (int processId : ProcessTable::processIds())
        if (ProcessTable::parentProcessId(processId) == ProcessTable::currentProcessId() &&
            (ProcessTable::GetProcessExePath(processId) == executable ||
             ProcessTable::GetProcessExePath(processId).empty()))
            found.push_back(processId);
    return found;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Every console line of the last run's log, split into the blocks that end with a file's
// result line ("OK").
std::vector<std::vector<std::string>> resultBlocks(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> blocks(1);
    for (const std::string& line : lines) {
        blocks.back().push_back(line);
        if (line == "OK")
            blocks.emplace_back();
    }
    blocks.pop_back();
    return blocks;
}

class ParallelConversionTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        form->tsOptions->cbParallelJobs->setCurrentIndex(2);
        form->tsInOut->chRemoveFromList->setChecked(false);
    }
    // Calls `what` at every pass of the run's event handling.
    void duringRun(std::function<void()> what) {
        watcher = std::make_unique<QTimer>();
        QObject::connect(watcher.get(), &QTimer::timeout, what);
        watcher->start(0);
    }
    std::unique_ptr<QTimer> watcher;
};

TEST_F(ParallelConversionTest, TenFilesWithTwoJobsAreConvertedAndNumberedByTheirPlaceInTheList) {
    for (int i = 1; i <= 10; ++i)
        add(wav("f" + std::to_string(i) + ".wav", 1.0 + (i % 3) * 0.5));
    form->tagPage()->edArtist->setText("Artist");
    const std::string lame = ConsoleRunner::findProgram(form->lamePath());
    std::size_t mostRunning = 0;
    int mostLines = 0;
    duringRun([&] {
        mostRunning = std::max(mostRunning, childrenRunning(lame).size());
        mostLines = std::max(mostLines, progress->pnRunningFiles->lineCount());
    });
    press(Qt::Key_F9);
    watcher.reset();

    EXPECT_EQ(codes(), std::vector<std::string>(10, "0"));
    for (int i = 1; i <= 10; ++i) {
        auto frames = mutagenFrames(folder.file("f" + std::to_string(i) + ".mp3"));
        EXPECT_EQ(frames["TRCK"], std::to_string(i) + "/10");
        EXPECT_EQ(frames["TPE1"], "Artist");
    }
    EXPECT_LE(mostRunning, 2u);
    EXPECT_LE(mostLines, 2);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.back(), "Encoding... (10 / 10)");
    EXPECT_TRUE(childrenRunning(lame).empty());
    // The log holds every file's lines together, each block naming one file.
    const auto blocks = resultBlocks(splitLines(TempFolder::read(paths.lastOperationFile())));
    ASSERT_EQ(blocks.size(), 10u);
    for (const auto& block : blocks)
        EXPECT_EQ(std::count_if(block.begin(), block.end(),
                                [](const std::string& line) {
                                    return line.rfind("Encoding ", 0) == 0 &&
                                           line.find(" to ") != std::string::npos;
                                }),
                  1)
            << TempFolder::read(paths.lastOperationFile());
    EXPECT_EQ(progress->pnRunningFiles->lineCount(), 0);
    EXPECT_TRUE(progress->pbTotal->value() == 100);
}

TEST_F(ParallelConversionTest, OneJobAndTwoJobsWriteTheSameFilesAndOneJobTheSameLogAsEver) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        add(wav(name));
    form->tagPage()->edAlbum->setText("Album");
    form->tsOptions->cbParallelJobs->setCurrentIndex(1);
    press(Qt::Key_F9);
    // One at a time the log shows the last file's encoder lines only, as it always has.
    EXPECT_EQ(resultBlocks(progress->memoLines()).size(), 1u);
    EXPECT_EQ(progress->pnRunningFiles->lineCount(), 0);
    std::vector<std::string> oneJob;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        oneJob.push_back(TempFolder::read(folder.file(name)));

    form->tsOptions->cbParallelJobs->setCurrentIndex(2);
    form->tsInOut->chOverwrite->setChecked(true);
    form->fileList().selectAll();
    press(Qt::Key_F9);
    EXPECT_EQ(resultBlocks(progress->memoLines()).size(), 3u);
    std::vector<std::string> twoJobs;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        twoJobs.push_back(TempFolder::read(folder.file(name)));
    EXPECT_EQ(twoJobs, oneJob);
}

class ParallelFakeEncoderTest : public ParallelConversionTest {
protected:
    void SetUp() override {
        ParallelConversionTest::SetUp();
        form->tsOptions->edLameExe->setText(FAKE_LAME);
        qputenv("FAKE_LAME_EXIT", "0");
        for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav"})
            add(shortWav(name));
    }
    void longRuns() {
        // One line, then silence far longer than any test waits: only a kill ends them.
        qputenv("FAKE_LAME_LINES", "2");
        qputenv("FAKE_LAME_DELAY_MS", "600000");
    }
    void shortRuns() {
        qputenv("FAKE_LAME_LINES", "40");
        qputenv("FAKE_LAME_DELAY_MS", "5");
    }
    // Runs `what` once, as soon as two files run at once.
    void whenTwoRun(std::function<void()> what) {
        duringRun([this, what, done = false]() mutable {
            if (!done && progress->pnRunningFiles->lineCount() == 2) {
                done = true;
                what();
            }
        });
    }
};

TEST_F(ParallelFakeEncoderTest, AbortStopsEveryRunningEncoderAtOnceAndRemovesTheirOutputs) {
    longRuns();
    bool shownInMainPanel = false;
    form->tsOptions->chProgressInNewWindow->setChecked(false);
    whenTwoRun([this, &shownInMainPanel] {
        shownInMainPanel =
            form->pnProgress->pnRunningFiles->lineCount() == 2 && form->pnProgress->isVisible();
        progress->actAbort->trigger();
    });
    press(Qt::Key_F9);
    watcher.reset();
    EXPECT_TRUE(shownInMainPanel);
    EXPECT_EQ(codes(), (std::vector<std::string>{"1", "1", "", ""}));
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3"})
        EXPECT_FALSE(exists(folder.file(name))) << name;
    EXPECT_TRUE(childrenRunning(FAKE_LAME).empty()) << "an encoder left running or a zombie";
    EXPECT_EQ(lastLogLine(), "Operation aborted by user!");
    EXPECT_EQ(errors->ErrorCount(), 0);
}

// "Abort after current file" is chosen as the second file starts, from the caption that
// says so: both running files finish, no more start.
TEST_F(ParallelFakeEncoderTest, AbortAfterCurrentLetsTheRunningFilesFinishAndStartsNoMore) {
    shortRuns();
    QObject::connect(progress, &QWidget::windowTitleChanged, form, [this](const QString& title) {
        if (title.endsWith(" (2 / 4)"))
            progress->actAbortA->trigger();
    });
    press(Qt::Key_F9);
    EXPECT_EQ(codes(), (std::vector<std::string>{"0", "0", "", ""}));
    for (const char* name : {"1.mp3", "2.mp3"})
        EXPECT_EQ(TempFolder::read(folder.file(name)).substr(0, 3), "ID3") << name; // tagged
    EXPECT_FALSE(exists(folder.file("3.mp3")));
    EXPECT_TRUE(childrenRunning(FAKE_LAME).empty());
}

// With several at once the caption counts the started files as one at a time does, the
// file gauge stays and follows the oldest running file, and the log keeps each file's
// block in the order of the list, though the first file ends last.
TEST_F(ParallelFakeEncoderTest, CaptionCountsStartedFilesAndTheLogKeepsTheListOrder) {
    shortRuns();
    const std::string fifo = folder.file("gate");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    qputenv("FAKE_LAME_GATE", QByteArray::fromStdString(fifo));
    qputenv("FAKE_LAME_GATED", "/1.wav");
    qputenv("FAKE_LAME_NAME_LINE", "1");
    bool gaugeShown = false;
    bool heldBack = false;
    bool released = false;
    std::vector<int> fileGauge; // the file gauge's values while the first file runs
    QObject::connect(progress->pbFile, &QProgressBar::valueChanged, form, [&](int value) {
        if (!released && !captions.isEmpty())
            fileGauge.push_back(value);
    });
    QObject::connect(progress, &QWidget::windowTitleChanged, form, [&](const QString& title) {
        if (!title.endsWith(" (4 / 4)"))
            return;
        // 2 and 3 have ended, 1 waits at its gate: their lines wait for it.
        gaugeShown =
            progress->pbFile->isVisibleTo(progress) && progress->lblFile->isVisibleTo(progress);
        heldBack = !memoHas("OK");
        QTimer::singleShot(0, form, [&] {
            released = true;
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ::close(fd);
        });
    });
    press(Qt::Key_F9);
    qunsetenv("FAKE_LAME_GATE");
    qunsetenv("FAKE_LAME_GATED");
    qunsetenv("FAKE_LAME_NAME_LINE");
    EXPECT_EQ(captions, (QStringList{"Encoding... (1 / 4)", "Encoding... (2 / 4)",
                                     "Encoding... (3 / 4)", "Encoding... (4 / 4)"}));
    EXPECT_TRUE(gaugeShown);
    EXPECT_TRUE(heldBack);
    EXPECT_TRUE(std::is_sorted(fileGauge.begin(), fileGauge.end()))
        << "the gauge went back to a newer file";
    EXPECT_EQ(codes(), std::vector<std::string>(4, "0"));
    // Every file's block names its own input, in the order of the list, in the saved log.
    const auto lines = splitLines(TempFolder::read(paths.lastOperationFile()));
    const auto blocks = resultBlocks(lines);
    ASSERT_EQ(blocks.size(), 4u);
    std::vector<std::size_t> okAt;
    for (std::size_t at = 0; at < lines.size(); ++at)
        if (lines[at] == "OK")
            okAt.push_back(at);
    ASSERT_EQ(okAt.size(), 4u);
    for (std::size_t file = 0; file < 4; ++file) {
        const std::string input = "/" + std::to_string(file + 1) + ".wav";
        const std::size_t from = file == 0 ? 0 : okAt[file - 1];
        bool named = false;
        for (std::size_t at = from; at < okAt[file]; ++at)
            named = named || (lines[at].rfind("Input: ", 0) == 0 &&
                              lines[at].find(input) != std::string::npos);
        EXPECT_TRUE(named) << "block " << file + 1 << "\n"
                           << TempFolder::read(paths.lastOperationFile());
    }
    EXPECT_EQ(progress->memoLines(), lines);
}

// Records the questions; a question asked while another one, or any dialog, is open
// would be counted as overlapping.
class RecordingAnswerer : public OverwriteAnswerer {
public:
    void askOverwrite(const std::string& message,
                      std::function<void(QueryAnswer)> answered) override {
        record(message);
        QTimer::singleShot(0, [this, answered = std::move(answered)] {
            asking = false;
            answered(QueryAnswer::Yes);
        });
    }
    void askExisting(const std::string& message,
                     std::function<void(ExistingAnswer)> answered) override {
        record(message);
        encodersWhenAsked = childrenRunning(FAKE_LAME).size();
        // The user answers later, from the event loop.
        QTimer::singleShot(0, [this, answered = std::move(answered)] {
            asking = false;
            answered(ExistingAnswer::KeepBoth);
        });
    }
    std::vector<std::string> asked;
    std::size_t encodersWhenAsked = 0;
    bool asking = false;
    bool overlapped = false;

private:
    void record(const std::string& message) {
        overlapped = overlapped || asking || QApplication::activeModalWidget() != nullptr;
        asking = true;
        asked.push_back(message);
    }
};

// With several encoders at once the question about existing outputs still comes once,
// before any encoder starts; "Keep both" gives their new files numbered names.
TEST_F(ParallelFakeEncoderTest, TheQuestionAboutExistingOutputsComesOnceBeforeAnyEncoderStarts) {
    shortRuns();
    RecordingAnswerer answerer;
    form->setOverwriteAnswerer(&answerer);
    for (const char* name : {"1.mp3", "2.mp3", "4.mp3"})
        folder.write(name, "old");
    press(Qt::Key_F9);
    form->setOverwriteAnswerer(nullptr);
    ASSERT_EQ(answerer.asked.size(), 1u);
    EXPECT_EQ(answerer.asked[0].substr(0, answerer.asked[0].find('\n')),
              "3 of the new files already exist:");
    EXPECT_EQ(answerer.encodersWhenAsked, 0u);
    EXPECT_FALSE(answerer.overlapped);
    EXPECT_EQ(codes(), (std::vector<std::string>{"0", "0", "0", "0"}));
    for (const char* name : {"1.mp3", "2.mp3", "4.mp3"})
        EXPECT_EQ(TempFolder::read(folder.file(name)), "old") << name;
    for (const char* name : {"1 (2).mp3", "2 (2).mp3", "3.mp3", "4 (2).mp3"})
        EXPECT_TRUE(exists(folder.file(name))) << name;
}

} // namespace
