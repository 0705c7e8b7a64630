#pragma once

#include <QDBusConnection>
#include <optional>
#include <string>

// Shows a desktop notification through the freedesktop notification service on a bus:
// the given one, else the session bus when the desktop session names one. Without a bus
// or a service nothing is shown, and nothing waits for an answer.
class DesktopNotifier {
public:
    DesktopNotifier() = default;
    explicit DesktopNotifier(QDBusConnection bus);
    virtual ~DesktopNotifier() = default;
    virtual void notify(const std::string& title, const std::string& body);

private:
    std::optional<QDBusConnection> m_bus;
};
