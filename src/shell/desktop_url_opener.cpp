/*
 * Hands addresses and local files to the desktop's default program. The file variant runs xdg-open
 * as a child process. It reports failure through a callback, at once when the path is no regular
 * file, or later from the process's outcome.
 */
#include "shell/desktop_url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void DesktopUrlOpener::open(const std::string& address) {
    const QString text = QString::fromStdString(address);
    // A leading slash marks an absolute local path, which needs a file URL. Any other text is
    // parsed as a URL as it stands.
    QDesktopServices::openUrl(text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text));
}

void DesktopUrlOpener::openOrReport(const std::string& path, std::function<void()> failed) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        failed();
        return;
    }
    // The process has no parent and schedules its own deletion once it has finished or has failed
    // to start.
    auto* opener = new QProcess;
    opener->setProgram("xdg-open");
    opener->setArguments({file});
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, failed](QProcess::ProcessError error) {
                         // Qt follows a crash with finished, which reports and deletes. A failed
                         // start never gets finished, so it is handled here.
                         if (error != QProcess::FailedToStart)
                             return;
                         failed();
                         opener->deleteLater();
                     });
    opener->start();
}
