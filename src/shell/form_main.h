#pragma once

#include <QMainWindow>

// The main window: file list, settings pages, tag page, options and the commands.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
};
