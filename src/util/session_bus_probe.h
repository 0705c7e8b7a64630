#pragma once

#include <chrono>
#include <future>
#include <string>

// Whether the session bus named by DBUS_SESSION_BUS_ADDRESS answers. The bus library
// under Qt's D-Bus module waits without end for a bus that takes the connection and never
// answers, and the toolkit asks the bus from the GUI thread while the first window is
// built (the accessibility bridge on the first label text, the global menu bar, the
// notification-area icon). So the program asks first, on a thread of its own started
// before the windows' libraries load, and hides a silent bus from the toolkit before the
// application object exists: the windows then run without the bus instead of never
// appearing.
//
// The question is the start of every client's conversation: the EXTERNAL authentication,
// the bus's Hello and one more call of the bus (GetId). A healthy bus answers all within
// a few milliseconds.
class SessionBusProbe {
public:
    // How long the bus may take for both answers; a later answer counts as none.
    static constexpr std::chrono::milliseconds DefaultTimeout{1000};
    // What the variable is set to for a silent bus: an address of no known kind, which the
    // bus library refuses at once.
    static constexpr const char* NoBus = "disabled:";

    enum class Result {
        Answered,    // both answers came (or a refusal, which is an answer too)
        Silent,      // the bus took the connection and said nothing in time
        Unreachable, // nobody listens there, or the bus hung up: the library fails at once
        NotProbed,   // no address, or one whose first entry is not a local socket
    };

    // Starts asking the bus at address in the background.
    explicit SessionBusProbe(std::string address,
                             std::chrono::milliseconds timeout = DefaultTimeout);
    // Waits for the answer, at most until the probe's deadline.
    ~SessionBusProbe();
    SessionBusProbe(const SessionBusProbe&) = delete;
    SessionBusProbe& operator=(const SessionBusProbe&) = delete;

    // The answer, waiting for it at most until the probe's deadline.
    Result result();

    // With a silent bus, points DBUS_SESSION_BUS_ADDRESS of this process at NoBus and says
    // so on standard error in one line; otherwise leaves the environment alone. To be
    // called before the application object exists.
    void hideSilentBus();

    // The probe itself, waiting at most timeout.
    static Result ask(const std::string& address, std::chrono::milliseconds timeout);
    // The socket named by the first entry of a bus address ("unix:path=..." or
    // "unix:abstract=...", with its %-escapes decoded; an abstract name starts with a NUL
    // byte); empty when the first entry names anything else.
    static std::string socketName(const std::string& address);

private:
    // Shared so that it can be asked more than once; the last owner waits for the thread.
    std::shared_future<Result> m_result;
};
