#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

// The panel `pnCL` at the bottom of the Expert tab: the command line the current settings
// produce, for encoding or for decoding. The main window docks it below `pcLame`.
class CommandLineView : public QWidget {
    Q_OBJECT
public:
    explicit CommandLineView(QWidget* parent = nullptr);

    QLabel* lblCommandLine;
    QRadioButton* rbCLEncoding;
    QRadioButton* rbCLDecoding;
    QPlainTextEdit* meCommandLine;
};
