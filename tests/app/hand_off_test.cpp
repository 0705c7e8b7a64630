/*
 * Tests the single-instance hand-off, in which a second start passes file names to the running
 * instance over a Unix socket. The tests cover the framed message codec, the server that the
 * running instance listens with, and the client. Client calls block, so they run on an async
 * thread while the test thread spins the Qt event loop that serves connections, through
 * serveUntil. The fixture tests load the server with quiet, partial, malformed, numerous and
 * descriptor-starved peers, and check that it closes them and still completes a real hand-off.
 */
#include "app/hand_off_codec.h"
#include "app/instance_client.h"
#include "app/instance_server.h"
#include "filelist/file_intake.h"
#include "shell/form_main.h"
#include "util/program_paths.h"
#include "util/unix_socket.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <QCoreApplication>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

using namespace std::string_literals;

namespace {

TEST(HandOffCodec, CarriesExactBytesAndWaitsForWholeMessages) {
    // The explicit length keeps the embedded NUL, which the C-string constructor would cut off,
    // along with the space, the high byte and the quotes.
    const std::string name("a\0b \xff\"c\"", 8);
    std::string buffer = HandOffCodec::encode(HandOffCodec::Names, name) +
                         HandOffCodec::encode(HandOffCodec::Acknowledge);
    // Seven bytes cover the five-byte header (kind plus four length bytes) and only two of the
    // eight payload bytes, so take() must report Incomplete.
    std::string partial = buffer.substr(0, 7);
    HandOffCodec::Message message;
    EXPECT_EQ(HandOffCodec::take(partial, message), HandOffCodec::Take::Incomplete);
    // take() consumes each complete message from the front of buffer, so the second call reads the
    // Acknowledge and leaves the buffer empty.
    ASSERT_EQ(HandOffCodec::take(buffer, message), HandOffCodec::Take::Complete);
    EXPECT_EQ(message.kind, HandOffCodec::Names);
    EXPECT_EQ(message.payload, name);
    ASSERT_EQ(HandOffCodec::take(buffer, message), HandOffCodec::Take::Complete);
    EXPECT_EQ(message.kind, HandOffCodec::Acknowledge);
    EXPECT_EQ(message.payload, "");
    EXPECT_TRUE(buffer.empty());
}

TEST(HandOffCodec, NamesKeepTheirOrderAndEveryByte) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {""},
        {"/m/a.wav", "/m/line\nbreak.wav", std::string("/m/\0\r\n\xff", 7), "/m/c.wav"},
    };
    for (const auto& names : cases) {
        // decoded starts non-empty to show that decodeNames replaces its contents rather than
        // appending.
        std::vector<std::string> decoded{"stale"};
        ASSERT_TRUE(HandOffCodec::decodeNames(HandOffCodec::encodeNames(names), decoded));
        EXPECT_EQ(decoded, names);
    }
    std::vector<std::string> decoded;
    const std::string whole = HandOffCodec::encodeNames({"/m/a.wav"});
    // Every strict prefix of a valid encoding must be refused, so a truncated list is never
    // accepted as a shorter one.
    for (std::size_t cut = 1; cut < whole.size(); ++cut)
        EXPECT_FALSE(HandOffCodec::decodeNames(whole.substr(0, cut), decoded)) << cut;
}

TEST(HandOffCodec, RefusesOversizedMessages) {
    // A length field of 0x7fffffff, about 2 GiB, is refused from the header alone, with just one
    // payload byte present.
    std::string buffer = std::string(1, HandOffCodec::Names) + "\x7f\xff\xff\xff" + "x";
    HandOffCodec::Message message;
    EXPECT_EQ(HandOffCodec::take(buffer, message), HandOffCodec::Take::Invalid);
}

// Runs the event loop, which serves the connections, until the condition holds; false
// when it does not within a minute.
bool serveUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Waits at most 10 ms for events, so the condition and the deadline are rechecked often.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// The client blocks like the second instance does, so it runs on a thread of its own
// while this thread serves.
bool handOffFromThread(const std::string& socket, const std::string& executable,
                       const std::vector<std::string>& names,
                       std::chrono::milliseconds retryTime = std::chrono::milliseconds(0)) {
    // Captures by value, so the thread owns its own copies of the arguments.
    auto result = std::async(std::launch::async, [=] {
        return InstanceClient::handOff(socket, executable, names, retryTime);
    });
    EXPECT_TRUE(serveUntil([&result] {
        // A zero wait polls the future without blocking the thread that serves.
        return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    }));
    return result.get();
}

// Whether the server has closed the peer's connection; what it sent before is read away.
bool closedByServer(int peer) {
    std::string received;
    UnixSocket::Read read;
    // A zero timeout takes only what has already arrived; data is dropped until a read returns
    // something other than Data.
    while ((read = UnixSocket::receive(peer, received, 0)) == UnixSocket::Read::Data)
        received.clear();
    return read == UnixSocket::Read::Closed;
}

TEST(InstanceServer, MainWindowReceivesWhatTheMatchingClientHandsOver) {
    TempFolder folder;
    // The window's own files go to the test's folder, never beside the test program.
    LangIni lang;
    TFormMain formMain(ProgramPaths(folder.file("brevlin"), folder.file("cfg")), lang);
    InstanceServer server(&formMain);
    // Names handed over go straight to the main window's intake.
    QObject::connect(&server, &InstanceServer::handOffReceived, &formMain,
                     &TFormMain::receiveHandOff);
    const std::string socket = folder.file("socket");
    ASSERT_TRUE(server.listen(socket));
    const std::string self = ProgramPaths::currentExecutable();
    const std::vector<std::string> names{"/music/\xff a \"b\".wav", "/music/two\nlines.wav",
                                         "/music/a.wav"};

    EXPECT_TRUE(handOffFromThread(socket, self, names));
    // A client whose executable differs from the server's is refused, and one aimed at a socket
    // nobody listens on fails; neither adds names.
    EXPECT_FALSE(handOffFromThread(socket, self + "-other", {"other.wav"}));
    EXPECT_FALSE(handOffFromThread(folder.file("nobody"), self, {"nobody.wav"}));
    // Only the first hand-off's names arrive, in their order and with every byte.
    EXPECT_EQ(formMain.fileIntake().PendingFiles(), names);
}

class InstanceServerLimits : public ::testing::Test {
protected:
    std::string socket() const { return m_folder.file("socket"); }

    TempFolder m_folder;
    LangIni m_lang;
    // Declared after the folder and lang that it uses, so those are built first.
    TFormMain m_formMain{ProgramPaths(m_folder.file("brevlin"), m_folder.file("cfg")), m_lang};
};

TEST_F(InstanceServerLimits, QuietAndHalfSentPeersAreClosedAfterTheIdleTime) {
    // A 20 ms idle time makes the closing of quiet peers quick to observe.
    InstanceServer server(&m_formMain, nullptr, std::chrono::milliseconds(20));
    ASSERT_TRUE(server.listen(socket()));
    const std::string header = HandOffCodec::encode(HandOffCodec::Names, std::string(100, 'x'));
    const std::string wholeThenHalf = HandOffCodec::encode(HandOffCodec::Identify) + "I\0"s;
    for (const std::string& sent :
         {""s, header.substr(0, 3), header.substr(0, 50), wholeThenHalf}) {
        SCOPED_TRACE(sent.size());
        FileDescriptor peer = UnixSocket::connectTo(socket());
        ASSERT_TRUE(UnixSocket::sendAll(peer.get(), sent, 1000));
        EXPECT_TRUE(serveUntil([&peer] { return closedByServer(peer.get()); }));
    }
}

// Peers that say nothing, or something out of turn, are closed as soon as their header
// shows it, whatever the time allowed for the exchange.
TEST_F(InstanceServerLimits, MessagesOutOfTurnOrTooLargeCloseThePeerAtOnce) {
    // An hour of idle time, so any close seen here comes from the content and not from the timer.
    InstanceServer server(&m_formMain, nullptr, std::chrono::hours(1));
    ASSERT_TRUE(server.listen(socket()));
    const std::string identify = HandOffCodec::encode(HandOffCodec::Identify);
    // One byte more than InstanceServer::MaxNamesPayload (8 MiB).
    const std::string tooLarge = "N\x00\x80\x00\x01"s;
    const struct {
        const char* name;
        std::string sent;
    } cases[] = {
        {"names first", HandOffCodec::encode(HandOffCodec::Names, "")},
        {"identify with a payload", HandOffCodec::encode(HandOffCodec::Identify, "x")},
        {"unknown kind", "Z\0\0\0\0"s},
        {"garbage", "\xff\xfe\x00garbage"s},
        {"identify twice", identify + identify},
        {"names too large", identify + tooLarge},
        {"acknowledge sent to the server",
         identify + HandOffCodec::encode(HandOffCodec::Acknowledge)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileDescriptor peer = UnixSocket::connectTo(socket());
        ASSERT_TRUE(UnixSocket::sendAll(peer.get(), c.sent, 1000));
        EXPECT_TRUE(serveUntil([&peer] { return closedByServer(peer.get()); }));
    }
}

// Peers that connect and send nothing, or garbage, again and again from many threads
// leave a real hand-off its place.
TEST_F(InstanceServerLimits, CrowdOfIdleAndGarbagePeersLeavesHandOffsTheirPlace) {
    InstanceServer server(&m_formMain);
    ASSERT_TRUE(server.listen(socket()));
    std::atomic<bool> stop{false};
    std::atomic<int> left{10};
    std::vector<std::thread> crowd;
    for (int i = 0; i < 10; ++i)
        crowd.emplace_back([this, i, &stop, &left] {
            std::vector<FileDescriptor> held;
            while (!stop) {
                FileDescriptor peer = UnixSocket::connectTo(socket());
                if (i % 2 == 0)
                    UnixSocket::sendAll(peer.get(), std::string(64, static_cast<char>(i)), 100);
                held.push_back(std::move(peer));
                if (held.size() > 16)
                    held.erase(held.begin());
            }
            --left;
        });
    const std::string self = ProgramPaths::currentExecutable();
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(handOffFromThread(socket(), self, {"/music/a.wav"}));
    // A peer may wait in connect for a place in the queue: served until all have ended.
    stop = true;
    // The loop keeps serving so that a connect waiting in the backlog completes and its thread can
    // see stop and end.
    EXPECT_TRUE(serveUntil([&left] { return left == 0; }));
    for (std::thread& peer : crowd)
        peer.join();
}

TEST_F(InstanceServerLimits, NewPeersCloseTheOldestIdlePeerWhenAllPlacesAreTaken) {
    InstanceServer server(&m_formMain);
    ASSERT_TRUE(server.listen(socket()));
    std::vector<FileDescriptor> quiet;
    // Enough silent peers to take every place, so the server must close older idle ones to admit
    // the hand-off.
    for (int i = 0; i < 200; ++i)
        quiet.push_back(UnixSocket::connectTo(socket()));
    const std::string self = ProgramPaths::currentExecutable();
    // The hand-off came after all the quiet peers, so they have all been taken by then.
    EXPECT_TRUE(handOffFromThread(socket(), self, {"/music/a.wav"}));
    std::size_t open = 0;
    for (const FileDescriptor& peer : quiet)
        open += closedByServer(peer.get()) ? 0 : 1;
    EXPECT_LT(open, InstanceServer::MaxConnections);
    // The newest quiet peer is still open, because the oldest idle peers go first.
    EXPECT_FALSE(closedByServer(quiet.back().get()));
}

// The highest descriptor the process has open.
int highestOpenDescriptor() {
    int highest = 0;
    // Each entry in /proc/self/fd is named by a descriptor number; "." and ".." read as 0 through
    // atoi.
    DIR* folder = ::opendir("/proc/self/fd");
    while (const dirent* entry = ::readdir(folder))
        highest = std::max(highest, std::atoi(entry->d_name));
    ::closedir(folder);
    return highest;
}

TEST_F(InstanceServerLimits, WithNoDescriptorLeftAWaitingPeerIsTurnedAwayAndServingGoesOn) {
    InstanceServer server(&m_formMain);
    ASSERT_TRUE(server.listen(socket()));
    FileDescriptor waiting = UnixSocket::connectTo(socket());
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // The soft limit is set 32 above the highest open descriptor and the hard limit is kept, so a
    // few opens use up the rest.
    const rlimit lowered{static_cast<rlim_t>(highestOpenDescriptor() + 32), limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<FileDescriptor> filler;
    // Opens /dev/null until it fails, taking every descriptor the lowered limit allows.
    for (FileDescriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC)); fd.valid();
         fd = FileDescriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC)))
        filler.push_back(std::move(fd));
    // With no descriptor left, the waiting peer must still see its connection closed rather than
    // left hanging.
    const bool turnedAway = serveUntil([&waiting] { return closedByServer(waiting.get()); });
    // The filler and the old limit are released before the final hand-off, which needs descriptors
    // of its own.
    filler.clear();
    ::setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_TRUE(turnedAway);
    // Serving goes on after the shortage: a normal hand-off still succeeds.
    EXPECT_TRUE(handOffFromThread(socket(), ProgramPaths::currentExecutable(), {"/music/a.wav"}));
}

} // namespace
