/*
 * Tests SessionBusProbe, which takes a bus address and a timeout and sorts the bus into Answered,
 * Silent, Unreachable or NotProbed. Silence is checked against two fake buses: SilentSessionBus,
 * which accepts the connection but never replies, and a thread that completes authentication,
 * answers the Hello and then stays quiet. A real dbus-daemon covers Answered. A table also checks
 * how socketName turns an address into a socket name.
 */
#include "util/session_bus_probe.h"

#include "silent_session_bus.h"
#include "temp_folder.h"
#include "util/unix_socket.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>

namespace {

using Result = SessionBusProbe::Result;

TEST(SessionBusProbeTest, SocketNameIsTheFirstEntrysLocalSocket) {
    const struct {
        const char* address;
        std::string socket;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:path=/tmp/a%20b%2cc,guid=0123", "/tmp/a b,c"},
        {"unix:guid=0123,abstract=/tmp/dbus-x", std::string(1, '\0') + "/tmp/dbus-x"},
        {"unix:path=/first;unix:path=/second", "/first"},
        {"tcp:host=localhost,port=4711;unix:path=/second", ""}, // the library tries tcp first
        {"unix:runtime=yes", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SessionBusProbe::socketName(c.address), c.socket) << c.address;
}

TEST(SessionBusProbeTest, BusThatTakesTheConnectionAndNeverAnswersIsSilent) {
    TempFolder folder;
    SilentSessionBus bus(folder.file("bus"));
    EXPECT_EQ(SessionBusProbe::ask(bus.address(), std::chrono::milliseconds(50)), Result::Silent);
}

// A bus that lets the client in and answers its Hello, and then says no more.
TEST(SessionBusProbeTest, BusThatRegistersTheClientAndThenGoesQuietIsSilent) {
    TempFolder folder;
    FileDescriptor listener = UnixSocket::listenAt(folder.file("bus"));
    ASSERT_TRUE(listener.valid());
    // The thread plays the bus: it waits for one connection and returns early on any failure,
    // which lets join finish.
    std::thread bus([&listener] {
        pollfd waiting{listener.get(), POLLIN, 0};
        FileDescriptor client;
        if (::poll(&waiting, 1, -1) != 1 ||
            UnixSocket::accept(listener.get(), client) != UnixSocket::Accept::Connection)
            return;
        std::string heard;
        bool welcomed = false;
        // receive appends to heard, so the search covers the whole exchange; the OK line with a
        // guid is sent once, after the first complete line, and the loop ends when the client's
        // BEGIN arrives.
        while (heard.find("BEGIN\r\n") == std::string::npos) {
            if (UnixSocket::receive(client.get(), heard, 60000) != UnixSocket::Read::Data)
                return;
            if (!welcomed && heard.find("\r\n") != std::string::npos)
                welcomed = UnixSocket::sendAll(client.get(),
                                               "OK 0123456789abcdef0123456789abcdef\r\n", 1000);
        }
        // One method return: little endian, no header fields, no body.
        UnixSocket::sendAll(client.get(), std::string("l\2\0\1\0\0\0\0\1\0\0\0\0\0\0\0", 16), 1000);
        // Silent until the client hangs up.
        std::string rest;
        // Reading on until the client hangs up keeps the connection open, so the probe sees
        // silence and not a closed socket; the loop ends once the probe closes its side.
        while (UnixSocket::receive(client.get(), rest, 60000) == UnixSocket::Read::Data)
            rest.clear();
    });
    EXPECT_EQ(
        SessionBusProbe::ask("unix:path=" + folder.file("bus"), std::chrono::milliseconds(100)),
        Result::Silent);
    bus.join();
}

TEST(SessionBusProbeTest, AddressesThatFailAtOnceOrCannotBeAskedAreLeftToTheLibrary) {
    TempFolder folder;
    const std::chrono::milliseconds timeout(50);
    // A socket path with no listener fails at once, giving Unreachable, while a tcp address, an
    // empty one and NoBus are not probed.
    EXPECT_EQ(SessionBusProbe::ask("unix:path=" + folder.file("nobody"), timeout),
              Result::Unreachable);
    EXPECT_EQ(SessionBusProbe::ask("tcp:host=localhost,port=1", timeout), Result::NotProbed);
    EXPECT_EQ(SessionBusProbe::ask("", timeout), Result::NotProbed);
    EXPECT_EQ(SessionBusProbe::ask(SessionBusProbe::NoBus, timeout), Result::NotProbed);
}

// A real bus daemon of the system answers the authentication and the Hello.
TEST(SessionBusProbeTest, RealBusDaemonAnswers) {
    TempFolder folder;
    QProcess daemon;
    daemon.start("dbus-daemon",
                 {"--session", "--nofork", "--print-address",
                  QString::fromStdString("--address=unix:path=" + folder.file("bus"))});
    // The test is skipped, not failed, when dbus-daemon cannot be started.
    if (!daemon.waitForStarted())
        GTEST_SKIP() << "dbus-daemon is not installed";
    std::string address;
    // With --print-address the daemon writes its address followed by a newline, so output is
    // gathered until the first newline and cut there.
    while (address.find('\n') == std::string::npos && daemon.waitForReadyRead(-1))
        address += daemon.readAllStandardOutput().toStdString();
    address = address.substr(0, address.find('\n'));
    // Generous: only a daemon that does not answer at all waits this long.
    EXPECT_EQ(SessionBusProbe::ask(address, std::chrono::seconds(30)), Result::Answered) << address;
    // Constructed this way the probe runs in the background; result is asked twice to show that a
    // second call gives the same answer.
    SessionBusProbe inBackground(address, std::chrono::seconds(30));
    EXPECT_EQ(inBackground.result(), Result::Answered);
    EXPECT_EQ(inBackground.result(), Result::Answered);
    daemon.kill();
    daemon.waitForFinished();
}

} // namespace
