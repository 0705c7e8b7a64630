#pragma once

#include <QApplication>
#include <functional>

class TFormErrors;

// The application with one guard around every event: an exception that escapes a
// command is logged in the error window (module "Application", the function naming the
// exception's type) and the window is shown; the program carries on.
class BrevlinApplication : public QApplication {
    Q_OBJECT
public:
    BrevlinApplication(int& argc, char** argv);

    // Where escaped exceptions go; until it is set they are only written to stderr.
    void setErrorWindow(TFormErrors* errors) { m_errors = errors; }

    bool notify(QObject* receiver, QEvent* event) override;
    // Delivers an event through deliver; an exception it raises goes to errors (or to
    // stderr when there is no error window yet) and the event counts as not handled.
    static bool guarded(TFormErrors* errors, const std::function<bool()>& deliver);

private:
    TFormErrors* m_errors = nullptr;
};
