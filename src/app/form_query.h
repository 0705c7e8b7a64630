#pragma once

#include <QDialog>
#include <functional>
#include <string>

class LangIni;
class QLabel;
class QPushButton;

// The question asked before an existing output file is overwritten. Its answers are 6
// (Yes), 7 (No, also Esc), 10 (Yes to All), 9 (No to All) or 2 (closed by its close box).
// Asked before a run about every output that exists already, it offers Overwrite, Keep
// both and Skip instead. It is the last window created at start.
class TFormQuery : public QDialog {
    Q_OBJECT
public:
    // owner is the main window.
    explicit TFormQuery(const LangIni& lang, QWidget* owner = nullptr);
    ~TFormQuery() override;

    void LoadStrings();
    // Shows the message and returns at once; answered gets the answer when the question
    // closes. The question opens above the progress window when that is shown (it stays
    // on top) and takes the focus; the progress window stays usable, so Abort can end the
    // run while the question is open.
    void ask(const std::string& message, std::function<void(int)> answered);
    // The question before a run: answered gets OverwriteResult, KeepBothResult or
    // SkipResult, or 7 (Esc) or 2 (closed), which leave the files as they are too.
    void askExisting(const std::string& message, std::function<void(int)> answered);
    static constexpr int OverwriteResult = 20;
    static constexpr int KeepBothResult = 21;
    static constexpr int SkipResult = 22;
    // Ends an open question as if its close box had been used (Abort of the run it
    // belongs to).
    void withdraw();

    QLabel* img;
    QLabel* lblText;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnYesToAll;
    QPushButton* btnNoToAll;
    QPushButton* btnOverwrite;
    QPushButton* btnKeepBoth;
    QPushButton* btnSkip;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Makes the question a window of the progress window while that is shown, else of
    // the owner, and keeps it in the same stacking layer.
    void stackAboveProgress();
    // Shows the answers of one kind of question, the single file's or the run's.
    void showAnswers(bool beforeRun);
    void open(const std::string& message, std::function<void(int)> answered);

    void closed(int answer);

    const LangIni& m_lang;
    QWidget* m_owner;
    std::function<void(int)> m_answered;
};
