#include "shell/form_main.h"

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("FormMain");
    setWindowTitle("Brevlin 1.8");
}

void TFormMain::receiveHandOff(const std::string& fileName) {
    m_handedOffFiles.push_back(fileName);
}
