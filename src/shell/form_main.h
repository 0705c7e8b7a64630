#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

// The main window: file list, settings pages, tag page, options and the commands.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);

    // File names handed over by second instances, byte for byte, in arrival order,
    // kept until the file intake takes them.
    const std::vector<std::string>& handedOffFiles() const { return m_handedOffFiles; }

public slots:
    void receiveHandOff(const std::string& fileName);

private:
    std::vector<std::string> m_handedOffFiles;
};
