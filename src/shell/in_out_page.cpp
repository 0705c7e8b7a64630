#include "shell/in_out_page.h"

#include "shell/named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    btnBrowseOutDir = named(new QPushButton("Browse...", gbOutDir), "btnBrowseOutDir");
    rbOutIn->setChecked(true);
    auto* outLayout = new QGridLayout(gbOutDir);
    outLayout->addWidget(rbOutIn, 0, 0, 1, 2);
    outLayout->addWidget(rbUseBelow, 1, 0, 1, 2);
    outLayout->addWidget(edOutDir, 2, 0);
    outLayout->addWidget(btnBrowseOutDir, 2, 1);

    chDeleteInput =
        named(new QCheckBox("Delete input files after encoding", pnOptions), "chDeleteInput");
    chRemoveFromList =
        named(new QCheckBox("Remove files from list after encoding/decoding", pnOptions),
              "chRemoveFromList");
    chOverwrite = named(new QCheckBox("Overwrite existing files", pnOptions), "chOverwrite");
    chRemoveFromList->setChecked(true);
    auto* optionsLayout = new QVBoxLayout(pnOptions);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addWidget(gbOutDir);
    optionsLayout->addWidget(chDeleteInput);
    optionsLayout->addWidget(chRemoveFromList);
    optionsLayout->addWidget(chOverwrite);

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
