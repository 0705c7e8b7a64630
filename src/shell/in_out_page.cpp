#include "shell/in_out_page.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "shell/named.h"
#include "shell/program_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

InOutPage::InOutPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsInOut");
    lblInputFiles = named(new QLabel("Input files :", this), "lblInputFiles");
    pnFileList = named(new QWidget(this), "pnFileList");
    m_listLayout = new QVBoxLayout(pnFileList);
    m_listLayout->setContentsMargins(0, 0, 0, 0);

    pnOptions = named(new QWidget(this), "pnOptions");
    gbOutDir = named(new QGroupBox("Output directory", pnOptions), "gbOutDir");
    rbOutIn = named(new QRadioButton("Output directory = Input directory", gbOutDir), "rbOutIn");
    rbUseBelow = named(new QRadioButton("Use below:", gbOutDir), "rbUseBelow");
    edOutDir = named(new QLineEdit(gbOutDir), "edOutDir");
    btnBrowseOutDir =
        ButtonStyles::create(ButtonStyles::Standard, "btnBrowseOutDir", gbOutDir, "Browse...");
    rbOutIn->setChecked(true);
    auto* outLayout = new QGridLayout(gbOutDir);
    outLayout->addWidget(rbOutIn, 0, 0, 1, 2);
    outLayout->addWidget(rbUseBelow, 1, 0, 1, 2);
    outLayout->addWidget(edOutDir, 2, 0);
    outLayout->addWidget(btnBrowseOutDir, 2, 1);
    chKeepFolders = named(new QCheckBox("Keep folder structure", gbOutDir), "chKeepFolders");
    outLayout->addWidget(chKeepFolders, 3, 0, 1, 2);
    connect(rbUseBelow, &QRadioButton::toggled, chKeepFolders, &QWidget::setEnabled);
    chKeepFolders->setEnabled(false);

    chDeleteInput =
        named(new QCheckBox("Delete input files after encoding", pnOptions), "chDeleteInput");
    chRemoveFromList =
        named(new QCheckBox("Remove files from list after encoding/decoding", pnOptions),
              "chRemoveFromList");
    chOverwrite = named(new QCheckBox("Overwrite existing files", pnOptions), "chOverwrite");
    chSkipExisting = named(new QCheckBox("Skip existing files", pnOptions), "chSkipExisting");
    // One excludes the other: checking one unchecks the other.
    connect(chOverwrite, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chSkipExisting->setChecked(false);
    });
    connect(chSkipExisting, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chOverwrite->setChecked(false);
    });
    chRemoveFromList->setChecked(true);
    auto* optionsLayout = new QVBoxLayout(pnOptions);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addWidget(gbOutDir);
    optionsLayout->addWidget(chDeleteInput);
    optionsLayout->addWidget(chRemoveFromList);
    optionsLayout->addWidget(chOverwrite);
    optionsLayout->addWidget(chSkipExisting);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInputFiles);
    layout->addWidget(pnFileList, 1);
    layout->addWidget(pnOptions);
}

void InOutPage::setFileListWidget(QWidget* list) {
    m_listLayout->addWidget(list);
}

void InOutPage::setOutputChoice(bool outIn, bool useBelow) {
    // Exclusive radio buttons refuse to be unchecked, so exclusivity is off while setting.
    rbOutIn->setAutoExclusive(false);
    rbUseBelow->setAutoExclusive(false);
    rbOutIn->setChecked(outIn);
    rbUseBelow->setChecked(useBelow);
    rbOutIn->setAutoExclusive(true);
    rbUseBelow->setAutoExclusive(true);
}

void InOutPage::showOptions(const ProgramSettings& settings) {
    setOutputChoice(settings.rbOutIn, settings.rbUseBelow);
    chDeleteInput->setChecked(settings.chDeleteInput);
    chRemoveFromList->setChecked(settings.chRemoveFromList);
    chOverwrite->setChecked(settings.chOverwrite);
    chSkipExisting->setChecked(settings.chSkipExisting);
    chKeepFolders->setChecked(settings.chKeepFolders);
}

void InOutPage::takeOptions(ProgramSettings& settings) const {
    settings.rbOutIn = rbOutIn->isChecked();
    settings.rbUseBelow = rbUseBelow->isChecked();
    settings.chDeleteInput = chDeleteInput->isChecked();
    settings.chRemoveFromList = chRemoveFromList->isChecked();
    settings.chOverwrite = chOverwrite->isChecked();
    settings.chSkipExisting = chSkipExisting->isChecked();
    settings.chKeepFolders = chKeepFolders->isChecked();
}
