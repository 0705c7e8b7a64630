#include "app/hand_off_codec.h"
#include "app/instance_client.h"
#include "app/instance_server.h"
#include "filelist/file_intake.h"
#include "shell/form_main.h"
#include "util/program_paths.h"

#include "temp_folder.h"

#include <QCoreApplication>
#include <future>
#include <gtest/gtest.h>

namespace {

TEST(HandOffCodec, CarriesExactBytesAndWaitsForWholeMessages) {
    const std::string name("a\0b \xff\"c\"", 8);
    std::string buffer = HandOffCodec::encode(HandOffCodec::Names, name) +
                         HandOffCodec::encode(HandOffCodec::Acknowledge);
    std::string partial = buffer.substr(0, 7);
    HandOffCodec::Message message;
    EXPECT_EQ(HandOffCodec::take(partial, message), HandOffCodec::Take::Incomplete);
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
        std::vector<std::string> decoded{"stale"};
        ASSERT_TRUE(HandOffCodec::decodeNames(HandOffCodec::encodeNames(names), decoded));
        EXPECT_EQ(decoded, names);
    }
    std::vector<std::string> decoded;
    const std::string whole = HandOffCodec::encodeNames({"/m/a.wav"});
    for (std::size_t cut = 1; cut < whole.size(); ++cut)
        EXPECT_FALSE(HandOffCodec::decodeNames(whole.substr(0, cut), decoded)) << cut;
}

TEST(HandOffCodec, RefusesOversizedMessages) {
    std::string buffer = std::string(1, HandOffCodec::Names) + "\x7f\xff\xff\xff" + "x";
    HandOffCodec::Message message;
    EXPECT_EQ(HandOffCodec::take(buffer, message), HandOffCodec::Take::Invalid);
}

// The client blocks like the second instance does, so it runs on a thread of its own
// while this thread serves.
bool handOffFromThread(const std::string& socket, const std::string& executable,
                       const std::vector<std::string>& names) {
    auto result = std::async(std::launch::async,
                             [=] { return InstanceClient::handOff(socket, executable, names); });
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return result.get();
}

TEST(InstanceServer, MainWindowReceivesWhatTheMatchingClientHandsOver) {
    TempFolder folder;
    // The window's own files go to the test's folder, never beside the test program.
    TFormMain formMain(ProgramPaths(folder.file("brevlin"), folder.file("cfg")));
    InstanceServer server(&formMain);
    QObject::connect(&server, &InstanceServer::handOffReceived, &formMain,
                     &TFormMain::receiveHandOff);
    const std::string socket = folder.file("socket");
    ASSERT_TRUE(server.listen(socket));
    const std::string self = ProgramPaths::currentExecutable();
    const std::vector<std::string> names{"/music/\xff a \"b\".wav", "/music/two\nlines.wav",
                                         "/music/a.wav"};

    EXPECT_TRUE(handOffFromThread(socket, self, names));
    EXPECT_FALSE(handOffFromThread(socket, self + "-other", {"other.wav"}));
    EXPECT_FALSE(handOffFromThread(folder.file("nobody"), self, {"nobody.wav"}));
    EXPECT_EQ(formMain.fileIntake().PendingFiles(), names);
}

} // namespace
