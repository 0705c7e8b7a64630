/*
 * Builds the progress window and keeps it and the main window's progress panel showing the same
 * run. Both sets of gauges move through one GaugeRefresh, and both sets of abort buttons share
 * this window's actions. BeginEncoding resets the run and the memo, setFile starts a new file's
 * output, and showConsole mirrors each change of the encoder's console and refreshes the memo when
 * RefreshLogAt allows. EndEncoding flushes the gauges and writes every memo line to the
 * last-operation file. While m_run.converting holds, Esc, the close box and Abort do not close the
 * window.
 */
#include "engine/form_progress.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "engine/log_memo.h"
#include "engine/progress_panel.h"
#include "engine/progress_rules.h"
#include "engine/running_files_view.h"
#include "i18n/caption_applier.h"
#include "i18n/lang_ini.h"
#include "util/safe_file_writer.h"
#include "util/text_rules.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>
#include <fstream>

namespace {

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QAction* makeAction(const char* name, QWidget* parent) {
    auto* action = named(new QAction(parent), name);
    parent->addAction(action);
    return action;
}

} // namespace

// m_selectedCount starts as a source giving 0, so BeginEncoding can call it before
// setSelectedCountSource; Abort after current file is then hidden.
TFormProgress::TFormProgress(const LangIni& lang, std::string lastOperationFile, QWidget* parent)
    : QDialog(parent), m_lang(lang), m_lastOperationFile(std::move(lastOperationFile)),
      m_selectedCount([] { return 0; }) {
    setObjectName("FormProgress");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(640, 396);
    setMinimumSize(450, 250);

    me = makeLogMemo(this);
    // The memo drops its oldest blocks beyond MaxMemoLines, while m_log keeps them all.
    me->setMaximumBlockCount(static_cast<int>(MaxMemoLines));
    pnProgress = named(new QWidget(this), "pnProgress");
    pbFile = makeGauge("pbFile", pnProgress);
    pbTotal = makeGauge("pbTotal", pnProgress);
    lblFile = named(new QLabel(pnProgress), "lblFile");
    lblTotal = named(new QLabel(pnProgress), "lblTotal");
    pnRunningFiles = new TRunningFilesView(pnProgress);
    auto* gauges = new QGridLayout(pnProgress);
    gauges->addWidget(lblFile, 0, 0);
    gauges->addWidget(pbFile, 0, 1);
    gauges->addWidget(pnRunningFiles, 1, 0, 1, 2);
    gauges->addWidget(lblTotal, 2, 0);
    gauges->addWidget(pbTotal, 2, 1);
    gauges->setColumnStretch(1, 1);

    pnButtons = named(new QWidget(this), "pnButtons");
    btnMinimizeToTray =
        ButtonStyles::create(ButtonStyles::FlatTool, "btnMinimizeToTray", pnButtons);
    ButtonStyles::setIconGlyph(*btnMinimizeToTray,
                               style()->standardIcon(QStyle::SP_TitleBarMinButton));
    btnAbortA = ButtonStyles::create(ButtonStyles::Standard, "btnAbortA", pnButtons);
    btnAbort = ButtonStyles::create(ButtonStyles::Standard, "btnAbort", pnButtons);
    auto* buttons = new QHBoxLayout(pnButtons);
    buttons->addWidget(btnMinimizeToTray);
    buttons->addStretch();
    buttons->addWidget(btnAbortA);
    buttons->addWidget(btnAbort);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(me, 1);
    layout->addWidget(pnProgress);
    layout->addWidget(pnButtons);

    actAbort = makeAction("actAbort", this);
    actAbortA = makeAction("actAbortA", this);
    actEsc = makeAction("actEsc", this);
    actEsc->setShortcut(Qt::Key_Escape);
    connect(actAbort, &QAction::triggered, this, [this] { actAbortExecute(); });
    connect(actAbortA, &QAction::triggered, this, [this] { actAbortAExecute(); });
    connect(actEsc, &QAction::triggered, this, [this] { actEscExecute(); });
    btnAbort->setAction(actAbort);
    btnAbortA->setAction(actAbortA);

    LoadStrings();
}

void TFormProgress::setMainPanel(TProgressPanel* panel) {
    m_mainPanel = panel;
    // The panel's buttons share this window's actions, so an abort from either display runs the
    // same handler.
    panel->btnAbort->setAction(actAbort);
    panel->btnAbortA->setAction(actAbortA);
    LoadStrings();
}

void TFormProgress::bindMinimizeToTray(QAction* minimizeToTray) {
    btnMinimizeToTray->setAction(minimizeToTray, TButtonEx::ActionCaption::AsHint);
}

void TFormProgress::setSelectedCountSource(std::function<int()> source) {
    m_selectedCount = std::move(source);
}

void TFormProgress::LoadStrings() {
    CaptionApplier::apply(m_lang, this, CaptionWindow::Progress);
    if (m_mainPanel) {
        m_mainPanel->lblFile->setText(lblFile->text());
        m_mainPanel->lblTotal->setText(lblTotal->text());
    }
    // Each call also empties m_log and sets m_mirrored to 0, so the next refresh fills the memo
    // anew.
    clearMemo();
    fitAbortAButtons();
}

void TFormProgress::fitAbortAButtons() {
    CaptionApplier::fitAbortAfterCurrent(btnAbortA, btnAbort, actAbortA->text());
    if (m_mainPanel)
        CaptionApplier::fitAbortAfterCurrent(m_mainPanel->btnAbortA, m_mainPanel->btnAbort,
                                             actAbortA->text());
}

void TFormProgress::BeginEncoding(int fileCount) {
    // A fresh Run sets the file number, console and counters back to 0; converting is set here, so
    // Esc and closing are refused from now on.
    m_run = Run();
    m_run.converting = true;
    m_run.fileCount = fileCount;
    clearMemo();
    setGauges(0, 0);
    actAbortA->setVisible(m_selectedCount() > 1);
    // Undoes the red that an earlier Abort after current file left on the buttons.
    setAbortAColour(palette().color(QPalette::WindowText));
    LoadStrings();
}

void TFormProgress::EndEncoding(bool aborted) {
    m_run.converting = false;
    // After an Abort the gauges show what was done; the log shows its last line.
    showProgressNow();
    if (!aborted)
        setGauges(100, 100);
    me->moveCursor(QTextCursor::End);
    me->ensureCursorVisible();
    actAbortA->setVisible(false);
    setWindowTitle(
        QString::fromStdString(m_lang.text("MAIN", aborted ? "OperationAborted" : "Done")));
    // The saved log is all of m_log, including lines the memo no longer shows; the previous run's
    // file is replaced.
    SafeFileWriter::replace(m_lastOperationFile, joinLines(memoLines()));
    if (m_mainPanel)
        m_mainPanel->hide();
}

void TFormProgress::clearRunningFiles() {
    // The total gauge keeps its current value while the running-file lines are emptied.
    showRunningFiles({}, pbTotal->value());
}

void TFormProgress::showRunningFiles(const std::vector<std::pair<std::string, int>>& files,
                                     int total) {
    pnRunningFiles->showFiles(files);
    if (m_mainPanel)
        m_mainPanel->pnRunningFiles->showFiles(files);
    setTotalGauges(total);
}

void TFormProgress::setFile(int fileNo, bool decoding) {
    // With linesTaken and finalLines at 0, the next console is mirrored from its first line; its
    // first change sets m_newOutput, so the memo is filled anew.
    m_run.fileNo = fileNo;
    m_run.decoding = decoding;
    m_run.console.clear();
    m_run.changes = 0;
    m_run.linesTaken = 0;
    m_run.finalLines = 0;
}

void TFormProgress::showConsole(const std::vector<std::string>& console) {
    try {
        ++m_run.changes;
        // The flag stays set until refreshMemo clears it, even when a file's changes never reached
        // a refresh.
        m_newOutput = m_newOutput || m_run.changes == 1;
        mirror(console);
        // The gauges move on every change; only the changes RefreshLogAt picks for this count
        // redraw the memo.
        if (RefreshLogAt(m_run.changes, m_run.decoding))
            refreshMemo();
        if (m_run.console.empty())
            return;
        // Progress is read only from the newest mirrored line, the one an encoder rewrites; a line
        // without a percentage leaves the gauges where they are.
        if (const auto percent = FileProgressFromLine(m_run.console.back(), m_run.decoding)) {
            SetFileProgress(*percent);
            SetTotalProgress(*percent);
        }
    } catch (...) {
        // A bad line must never stop the encoder's run; the next line is handled normally.
    }
}

// Each line is looked at once, so a flood of output costs time in proportion to it: the
// lines before the console's newest are final (an encoder rewrites only its newest line),
// so only the newest and the lines after it are taken again.
void TFormProgress::mirror(const std::vector<std::string>& console) {
    std::vector<std::string>& lines = m_run.console;
    if (console.size() < m_run.linesTaken) { // replaced by another output
        m_run.linesTaken = 0;
        m_run.finalLines = 0;
    }
    // Drops what came from the previous newest line onward, since the encoder may have rewritten
    // it.
    lines.resize(m_run.finalLines);
    for (std::size_t i = m_run.linesTaken; i < console.size(); ++i)
        if (!IsAmplificationLine(console[i]))
            lines.push_back(console[i]);
    // Example: 5 lines with no amplification warning leave 5 in lines, linesTaken 4 and finalLines
    // 4; the next call keeps 4 and takes console[4] onward again. If console[4] is a warning, only
    // 4 were pushed, so finalLines is still 4.
    m_run.linesTaken = console.empty() ? 0 : console.size() - 1;
    const bool newestShown = !console.empty() && !IsAmplificationLine(console.back());
    m_run.finalLines = lines.size() - (newestShown ? 1 : 0);
}

// The memo mirrors the encoder's output: lines that arrived since the last refresh are
// added below; only when the output is not a continuation of what the memo shows (a new
// file, lines added below the mirror) is the memo filled anew. The memo keeps the last
// MaxMemoLines lines; the log saved at the end of the run keeps every line.
void TFormProgress::refreshMemo() {
    const std::vector<std::string>& output = m_run.console;
    // Continuing needs no new file since the last refresh, no addMemoLine since (m_log ends with
    // the mirrored lines), an output that did not shrink, and an unchanged last mirrored line; the
    // last check catches a rewritten newest line.
    const bool continues = !m_newOutput && m_mirrored == m_log.size() &&
                           output.size() >= m_mirrored &&
                           (m_mirrored == 0 || output[m_mirrored - 1] == m_log.back());
    if (continues) {
        m_log.insert(m_log.end(), output.begin() + static_cast<std::ptrdiff_t>(m_mirrored),
                     output.end());
        appendLogLines(me, output, m_mirrored);
    } else {
        m_log = output;
        // Example: 25000 lines refill the memo with its last 10000, while m_log gets all 25000.
        const std::size_t shown = std::min(output.size(), MaxMemoLines);
        showLogLines(me, std::vector<std::string>(output.end() - static_cast<std::ptrdiff_t>(shown),
                                                  output.end()));
    }
    m_mirrored = output.size();
    m_newOutput = false;
}

void TFormProgress::clearMemo() {
    me->clear();
    m_log.clear();
    m_mirrored = 0;
}

void TFormProgress::SetFileProgress(int percent) {
    moveGauges(pbFile, &TProgressPanel::pbFile, percent, false);
}

void TFormProgress::showProgressNow() {
    m_gauges.flush();
}

void TFormProgress::SetTotalProgress(int filePercent) {
    if (const auto total = TotalProgress(m_run.fileNo, m_run.fileCount, filePercent))
        setTotalGauges(*total);
}

void TFormProgress::setGauges(int file, int total) {
    moveGauges(pbFile, &TProgressPanel::pbFile, file, true);
    moveGauges(pbTotal, &TProgressPanel::pbTotal, total, true);
}

void TFormProgress::setTotalGauges(int total) {
    moveGauges(pbTotal, &TProgressPanel::pbTotal, total, false);
}

void TFormProgress::moveGauges(QProgressBar* own, QProgressBar* TProgressPanel::*twin, int value,
                               bool now) {
    for (QProgressBar* gauge : {own, m_mainPanel ? m_mainPanel->*twin : nullptr})
        if (gauge)
            now ? m_gauges.setNow(gauge, value) : m_gauges.set(gauge, value);
}

void TFormProgress::addMemoLine(const std::string& line) {
    m_log.push_back(line);
    me->appendPlainText(QString::fromStdString(line));
}

void TFormProgress::appendToLastMemoLine(const std::string& text) {
    // With an empty memo the text becomes m_log's first line, so m_log and the memo stay in step.
    if (m_log.empty())
        m_log.emplace_back();
    m_log.back() += text;
    me->moveCursor(QTextCursor::End);
    me->insertPlainText(QString::fromStdString(text));
}

const std::vector<std::string>& TFormProgress::memoLines() const {
    return m_log;
}

void TFormProgress::actAbortExecute() {
    // Between runs Abort closes the window; during a run it only emits abortChosen, and the owner
    // stops the encoders.
    if (!m_run.converting) {
        close();
        return;
    }
    emit abortChosen();
}

void TFormProgress::actAbortAExecute() {
    // The red shows the request stands until the running files finish; BeginEncoding sets the
    // colour back.
    setAbortAColour(Qt::red);
    emit abortAfterCurrentChosen();
}

void TFormProgress::actEscExecute() {
    if (!m_run.converting)
        close();
}

void TFormProgress::setAbortAColour(const QColor& colour) {
    for (TButtonEx* button : {btnAbortA, m_mainPanel ? m_mainPanel->btnAbortA : nullptr}) {
        if (!button)
            continue;
        // The normal, focused and hover looks: after its click the button keeps the
        // focus and usually the mouse, so all three show the colour.
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, colour);
        button->setPalette(palette);
        button->setFontFocus({button->FontFocus().font, colour});
        button->setFontOver({button->FontOver().font, colour});
    }
}

void TFormProgress::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open during a run; reject below does the same for the
    // dialog's own Esc handling.
    if (m_run.converting)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFormProgress::reject() {
    if (!m_run.converting)
        QDialog::reject();
}
