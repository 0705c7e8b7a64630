#include "shell/run_summary_bar.h"

#include "i18n/captioned.h"

#include <QLabel>
#include <QPushButton>

// Builds the status bar. The run summary stretches on the left, while the selection count and the
// open-folder button sit permanently on the right, both hidden at first. The button hands the
// folder kept by the last showRunSummary to the opener set by setFolderOpener.
RunSummaryBar::RunSummaryBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("sbMain");
    lblRunSummary = new QLabel(this);
    lblRunSummary->setObjectName("lblRunSummary");
    btnOpenOutputFolder = captioned(new QPushButton(this), "btnOpenOutputFolder");
    btnOpenOutputFolder->hide();
    lblSelectedToConvert = new QLabel(this);
    lblSelectedToConvert->setObjectName("lblSelectedToConvert");
    lblSelectedToConvert->hide();
    addWidget(lblRunSummary, 1);
    addPermanentWidget(lblSelectedToConvert);
    addPermanentWidget(btnOpenOutputFolder);
    // Does nothing before an opener is set, or when the last summary came without a folder.
    connect(btnOpenOutputFolder, &QPushButton::clicked, this, [this] {
        if (m_opener && !m_outputFolder.empty())
            m_opener(m_outputFolder);
    });
}

void RunSummaryBar::setFolderOpener(std::function<void(const std::string&)> opener) {
    m_opener = std::move(opener);
}

void RunSummaryBar::showRunSummary(const std::string& summary, const std::string& outputFolder) {
    // A temporary message from showNote hides the normal widgets, so it is cleared first to let
    // the summary show.
    clearMessage();
    lblRunSummary->setText(QString::fromStdString(summary));
    m_outputFolder = outputFolder;
    btnOpenOutputFolder->setVisible(!outputFolder.empty());
}

void RunSummaryBar::showNote(const std::string& note) {
    showMessage(QString::fromStdString(note));
}
