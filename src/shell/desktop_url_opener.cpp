#include "shell/desktop_url_opener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopUrlOpener::open(const std::string& address) {
    const QString text = QString::fromStdString(address);
    QDesktopServices::openUrl(text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text));
}
