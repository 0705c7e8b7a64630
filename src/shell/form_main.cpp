#include "shell/form_main.h"

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("FormMain");
    setWindowTitle("Brevlin 1.8");
}
