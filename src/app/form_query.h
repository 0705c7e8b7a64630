#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

// The question asked before an existing output file is overwritten. exec() gives 6 (Yes),
// 7 (No, also Esc), 10 (Yes to All), 9 (No to All) or 2 (closed by its close box). It is
// the last window created at start; in a batch run its creation starts the conversion.
class TFormQuery : public QDialog {
    Q_OBJECT
public:
    // owner is the main window; its action "actBatchEncode" runs a batch conversion.
    explicit TFormQuery(QWidget* owner = nullptr);
    ~TFormQuery() override;

    // The program's query dialog, while it exists.
    static TFormQuery* instance();

    void LoadStrings();
    // Shows the message modally and returns the answer.
    int ask(const std::string& message);

    QLabel* img;
    QLabel* lblText;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnYesToAll;
    QPushButton* btnNoToAll;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};
