#pragma once

#include <QStatusBar>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

// The main window's status bar: what the last run did, with a button that opens the
// folder holding its outputs, and short notes such as the files a drop left out.
class RunSummaryBar : public QStatusBar {
    Q_OBJECT
public:
    explicit RunSummaryBar(QWidget* parent = nullptr);

    // Opens a folder in the desktop's file manager.
    void setFolderOpener(std::function<void(const std::string&)> opener);
    // The button shows only when the run wrote something.
    void showRunSummary(const std::string& summary, const std::string& outputFolder);
    void showNote(const std::string& note);

    QLabel* lblRunSummary;
    // How many rows the next run converts (SelectionCountHint).
    QLabel* lblSelectedToConvert;
    QPushButton* btnOpenOutputFolder;

private:
    std::function<void(const std::string&)> m_opener;
    std::string m_outputFolder;
};
