#include "shell/desktop_notifier.h"

#include "util/product_info.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : m_bus(std::move(bus)) {}

void DesktopNotifier::notify(const std::string& title, const std::string& body) {
    // Without a session named in the environment the bus library would start one of its
    // own (autolaunch), which would outlive the program.
    if (!m_bus && !qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1:
    // the server's default).
    call << QString(ProductInfo::Name) << 0u << QString("audio-x-generic")
         << QString::fromStdString(title) << QString::fromStdString(body) << QStringList()
         << QVariantMap() << -1;
    (m_bus ? *m_bus : QDBusConnection::sessionBus()).call(call, QDBus::NoBlock);
}
