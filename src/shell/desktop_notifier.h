#pragma once

#include <QDBusConnection>
#include <string>

// Shows a desktop notification through the freedesktop notification service on a bus
// (the session bus unless another is given). Without a bus or a service nothing is shown,
// and nothing waits for an answer.
class DesktopNotifier {
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());
    virtual ~DesktopNotifier() = default;
    virtual void notify(const std::string& title, const std::string& body);

private:
    QDBusConnection m_bus;
};
