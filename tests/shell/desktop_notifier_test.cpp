// The notification reaches a notification service on a private bus of its own.
#include "shell/desktop_notifier.h"

#include <QDBusConnection>
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList received;
signals:
    void notified();
public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        (void)replacesId;
        (void)icon;
        (void)actions;
        (void)hints;
        received << appName << summary << body << QString::number(timeout);
        // This signal quits the test's event loop, so the test waits exactly until the call has
        // arrived.
        emit notified();
        return 1;
    }
};

TEST(DesktopNotifier, TellsTheNotificationServiceOnTheBus) {
    if (::access("/usr/bin/dbus-daemon", X_OK) != 0)
        GTEST_SKIP() << "no dbus-daemon";
    QProcess daemon;
    // With --print-address=1 the daemon writes its bus address as one line on standard output,
    // which is read just below.
    daemon.start("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon.waitForReadyRead(30000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        // Both connections are named, so that disconnectFromBus can release them by name once the
        // inner block has destroyed the service and the notifier.
        QDBusConnection server = QDBusConnection::connectToBus(address, "notification-server");
        ASSERT_TRUE(server.isConnected());
        NotificationService service;
        ASSERT_TRUE(server.registerObject("/org/freedesktop/Notifications", &service,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));

        DesktopNotifier notifier(QDBusConnection::connectToBus(address, "notifier"));
        QEventLoop loop;
        QObject::connect(&service, &NotificationService::notified, &loop, &QEventLoop::quit);
        notifier.notify("Brevlin 1.8", "3 converted, 0 skipped, 0 failed in 0:42");
        // This blocks until Notify runs; if no call ever reaches the service, the loop does not
        // return.
        loop.exec();
        // A timeout of -1 asks the notification server to use its own default expiry.
        EXPECT_EQ(service.received,
                  QStringList({"Brevlin", "Brevlin 1.8", "3 converted, 0 skipped, 0 failed in 0:42",
                               "-1"}));
    }
    QDBusConnection::disconnectFromBus("notifier");
    QDBusConnection::disconnectFromBus("notification-server");
    daemon.terminate();
    daemon.waitForFinished();
}

} // namespace

#include "desktop_notifier_test.moc"
