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
    // Shows the message and returns the answer. The question opens above the progress
    // window when that is shown (it stays on top) and takes the focus; the progress
    // window stays usable, so Abort can end the run while the question is open.
    int ask(const std::string& message);
    // Ends an open question as if its close box had been used (Abort of the run it
    // belongs to).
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

private:
    // Makes the question a window of the progress window while that is shown, else of
    // the owner, and keeps it in the same stacking layer.
    void stackAboveProgress();

    QWidget* m_owner;
};
