#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

// The question asked before an existing output file is overwritten. exec() gives 6 (Yes),
// 7 (No, also Esc), 10 (Yes to All), 9 (No to All) or 2 (closed by its close box). It is
// the last window created at start.
class TFormQuery : public QDialog {
    Q_OBJECT
public:
    // owner is the main window.
    explicit TFormQuery(QWidget* owner = nullptr);
    ~TFormQuery() override;

    // The program's query dialog, while it exists.
    static TFormQuery* instance();

    void LoadStrings();
    // Shows the message modally and returns the answer.
    int ask(const std::string& message);
    // Ends an open question as if its close box had been used.
    void withdraw();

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
