/*
 * Routes every event delivery through guarded(), so an exception escaping a handler is reported,
 * to the error window once one is set or else to stderr, and the program continues.
 */
#include "app/brevlin_application.h"

#include "engine/exception_report.h"
#include "engine/form_errors.h"

#include <cstdio>

BrevlinApplication::BrevlinApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool BrevlinApplication::notify(QObject* receiver, QEvent* event) {
    return guarded(m_errors, [&] { return QApplication::notify(receiver, event); });
}

bool BrevlinApplication::guarded(TFormErrors* errors, const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (...) {
        if (errors) {
            ReportCurrentException(errors->errorLog());
            errors->ShowErrors();
        } else {
            std::fprintf(stderr, "Unhandled exception: %s\n", CurrentExceptionClassName().c_str());
        }
        // The event then counts as not handled.
        return false;
    }
}
