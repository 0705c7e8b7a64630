/*
 * Creates the application and the four windows, shows only the main window and returns the event
 * loop's exit code.
 */
#include "app/form_query.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "shell/form_main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TFormMain formMain;
    TFormProgress formProgress;
    TFormErrors formErrors;
    TFormQuery formQuery;
    formMain.show();
    return application.exec();
}
