/*
 * Builds the Options page's controls and layouts and names each control, so language files and
 * tests can find it. The reset and desktop buttons only show and trigger shared QActions. What
 * those actions do is connected elsewhere; the desktop ones are connected through
 * bindDesktopIntegration. The encoder path box is filled through showLamePath, which also
 * refreshes its hint and the problem line through setLameHint. encoderSlots turns the
 * parallel-jobs box's current index into a count of encoders.
 */
#include "shell/options_page.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "engine/lame_encoder_check.h"
#include "i18n/caption_table.h"
#include "i18n/captioned.h"
#include "shell/named.h"

#include "shell/desktop_integration.h"
#include "shell/desktop_integration_actions.h"
#include "shell/main_actions.h"
#include "shell/program_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>

namespace {

// A button that shows its action's caption and runs it.
TButtonEx* actionButton(QAction* action, const char* name, QWidget* parent) {
    // The button gets its look and object name from ButtonStyles; the action is attached only
    // afterwards.
    auto* button = ButtonStyles::create(ButtonStyles::Standard, name, parent);
    button->setAction(action);
    return button;
}

} // namespace

OptionsPage::OptionsPage(MainActions& actions, const LangIni& lang, QWidget* parent)
    : QWidget(parent), m_actions(actions), m_lang(lang) {
    setObjectName("tsOptions");
    lblLameExe = captioned(new QLabel(this), "lblLameExe");
    edLameExe = named(new QLineEdit(this), "edLameExe");
    btnBrowseLameExe = ButtonStyles::create(ButtonStyles::Standard, "btnBrowseLameExe", this,
                                            CaptionApplier::builtInText("btnBrowseLameExe"));
    lblLameExeProblem = named(new QLabel(this), "lblLameExeProblem");
    // Red and wrapped, so a long explanation stays readable under the box; hidden until
    // setLameHint finds a problem.
    lblLameExeProblem->setStyleSheet("color: red;");
    lblLameExeProblem->setWordWrap(true);
    lblLameExeProblem->hide();
    chProgressInNewWindow = captioned(new QCheckBox(this), "chProgressInNewWindow");
    // Checked until loaded settings say otherwise.
    chProgressInNewWindow->setChecked(true);
    lblParallelJobs = captioned(new QLabel(this), "lblParallelJobs");
    cbParallelJobs = named(new QComboBox(this), "cbParallelJobs");
    // Item 0 is the per-core choice and items 1 to MaxParallelJobs are the counts themselves, so
    // the index equals the ParallelJobs value. For example, index 4 means four jobs.
    cbParallelJobs->addItem(
        QString::fromStdString(CaptionTable::defaultText("OPTIONS", "cbParallelJobs0")));
    for (int jobs = 1; jobs <= ProgramSettings::MaxParallelJobs; ++jobs)
        cbParallelJobs->addItem(QString::number(jobs));
    // Index 1, one file after the other, until loaded settings choose another.
    cbParallelJobs->setCurrentIndex(1);
    // A translated first item may be longer than the English one.
    cbParallelJobs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The label's keyboard shortcut moves the focus to the combo box.
    lblParallelJobs->setBuddy(cbParallelJobs);

    gbSupportedFiles = captioned(new QGroupBox(this), "gbSupportedFiles");
    // These buttons are children of the group box, so they are laid out in its own vertical
    // layout.
    btnSetAssoc = actionButton(actions.actSetAssoc, "btnSetAssoc", gbSupportedFiles);
    btnUnAssoc = actionButton(actions.actUnAssoc, "btnUnAssoc", gbSupportedFiles);
    // Readable texts even without a language file (not the bare control names). Everything
    // here is done in the user's own folders, so the note warns of nothing.
    lblAdminWarning = captioned(new QLabel(gbSupportedFiles), "lblAdminWarning");
    lblAdminWarning->setWordWrap(true);
    auto* supported = new QVBoxLayout(gbSupportedFiles);
    supported->addWidget(btnSetAssoc);
    supported->addWidget(btnUnAssoc);
    supported->addWidget(lblAdminWarning);

    gbShortcuts = captioned(new QGroupBox(this), "gbShortcuts");
    chShortcut_Desktop = captioned(new QCheckBox(gbShortcuts), "chShortcut_Desktop");
    chShortcut_StartMenu = captioned(new QCheckBox(gbShortcuts), "chShortcut_StartMenu");
    auto* shortcuts = new QVBoxLayout(gbShortcuts);
    shortcuts->addWidget(chShortcut_Desktop);
    shortcuts->addWidget(chShortcut_StartMenu);

    gbDefaultSettings = captioned(new QGroupBox(this), "gbDefaultSettings");
    btnAppDefault = actionButton(actions.actDefaultSettings, "btnAppDefault", gbDefaultSettings);
    btnLameDefault =
        actionButton(actions.actDefaultLAMESettings, "btnLameDefault", gbDefaultSettings);
    auto* defaults = new QHBoxLayout(gbDefaultSettings);
    defaults->addWidget(btnAppDefault);
    defaults->addWidget(btnLameDefault);

    // Placed directly on the page, outside every group box.
    btnDelRegAndGoodbye = actionButton(actions.actDeleteRegKeys, "btnDelRegAndGoodbye", this);

    auto* lameRow = new QHBoxLayout;
    lameRow->addWidget(lblLameExe);
    // Stretch factor 1 gives the path box all the spare width in the row; the label and the button
    // keep their own size.
    lameRow->addWidget(edLameExe, 1);
    lameRow->addWidget(btnBrowseLameExe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lameRow);
    layout->addWidget(lblLameExeProblem);
    layout->addWidget(chProgressInNewWindow);
    auto* jobsRow = new QHBoxLayout;
    jobsRow->addWidget(lblParallelJobs);
    jobsRow->addWidget(cbParallelJobs);
    // The trailing stretch keeps the combo box at the width of its contents instead of filling the
    // row.
    jobsRow->addStretch(1);
    layout->addLayout(jobsRow);
    layout->addWidget(gbSupportedFiles);
    layout->addWidget(gbShortcuts);
    layout->addWidget(gbDefaultSettings);
    layout->addWidget(btnDelRegAndGoodbye);
    // The final stretch pushes all rows to the top of the page.
    layout->addStretch(1);
}

int OptionsPage::encoderSlots() const {
    // Index 0 on a machine with 8 ideal threads gives 8, and index 3 gives 3. Either result is
    // clamped to 1..MaxParallelJobs, so a thread count of 0 or less still gives 1.
    return ProgramSettings::encoderSlotsFor(cbParallelJobs->currentIndex(),
                                            QThread::idealThreadCount());
}

void OptionsPage::bindDesktopIntegration(DesktopIntegrationActions& integration,
                                         std::function<void()> reportException) {
    // Only the association command is wrapped: a std::exception thrown by it goes to
    // reportException instead of leaving the slot. The other two commands are connected directly.
    // The lambda holds integration by reference and lives as long as this page, so integration
    // must stay alive that long.
    connect(m_actions.actSetAssoc, &QAction::triggered, this, [&integration, reportException] {
        try {
            integration.actSetAssocExecute();
        } catch (const std::exception&) {
            reportException();
        }
    });
    connect(m_actions.actUnAssoc, &QAction::triggered, &integration,
            &DesktopIntegrationActions::actUnAssocExecute);
    connect(m_actions.actDeleteRegKeys, &QAction::triggered, &integration,
            &DesktopIntegrationActions::actDeleteRegKeysExecute);
    // The two shortcut boxes are handed to the integration, which pairs each with its target
    // folder.
    integration.bindShortcutBox(chShortcut_Desktop, DesktopIntegration::DesktopFolder);
    integration.bindShortcutBox(chShortcut_StartMenu, DesktopIntegration::StartMenuFolder);
}

void OptionsPage::showLamePath(const std::string& path) {
    // The blocker keeps textChanged handlers from running while the box is filled. The hint is
    // then updated here explicitly instead.
    const QSignalBlocker quiet(edLameExe);
    edLameExe->setText(QString::fromStdString(path));
    setLameHint(path);
}

void OptionsPage::setLameHint(const std::string& path) {
    // The hint and the problem line are both derived from the same path argument, not from the
    // box's text.
    edLameExe->setToolTip(QString::fromStdString(LameEncoderCheck::runnablePath(path)));
    const std::string problem = LameEncoderCheck::problemText(m_lang, path);
    lblLameExeProblem->setText(QString::fromStdString(problem));
    // An empty problem text hides the line, so it takes no space in the layout.
    lblLameExeProblem->setVisible(!problem.empty());
}
