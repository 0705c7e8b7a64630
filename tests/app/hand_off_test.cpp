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
    std::string buffer = HandOffCodec::encode(HandOffCodec::File, name) +
                         HandOffCodec::encode(HandOffCodec::Acknowledge);
    std::string partial = buffer.substr(0, 7);
    HandOffCodec::Message message;
    EXPECT_EQ(HandOffCodec::take(partial, message), HandOffCodec::Take::Incomplete);
    ASSERT_EQ(HandOffCodec::take(buffer, message), HandOffCodec::Take::Complete);
    EXPECT_EQ(message.kind, HandOffCodec::File);
    EXPECT_EQ(message.payload, name);
    ASSERT_EQ(HandOffCodec::take(buffer, message), HandOffCodec::Take::Complete);
    EXPECT_EQ(message.kind, HandOffCodec::Acknowledge);
    EXPECT_EQ(message.payload, "");
    EXPECT_TRUE(buffer.empty());
}

TEST(HandOffCodec, RefusesOversizedMessages) {
    std::string buffer = std::string(1, HandOffCodec::File) + "\x7f\xff\xff\xff" + "x";
    HandOffCodec::Message message;
    EXPECT_EQ(HandOffCodec::take(buffer, message), HandOffCodec::Take::Invalid);
}

// The client blocks like the second instance does, so it runs on a thread of its own
// while this thread serves.
bool handOffFromThread(const std::string& socket, const std::string& executable,
                       const std::string& fileName) {
    auto result = std::async(std::launch::async,
                             [=] { return InstanceClient::handOff(socket, executable, fileName); });
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return result.get();
}

TEST(InstanceServer, MainWindowReceivesWhatTheMatchingClientHandsOver) {
    TempFolder folder;
    TFormMain formMain;
    InstanceServer server(&formMain);
    QObject::connect(&server, &InstanceServer::handOffReceived, &formMain,
                     &TFormMain::receiveHandOff);
    const std::string socket = folder.file("socket");
    ASSERT_TRUE(server.listen(socket));
    const std::string self = ProgramPaths::currentExecutable();
    const std::string name = "/music/\xff a \"b\".wav";

    EXPECT_TRUE(handOffFromThread(socket, self, name));
    EXPECT_FALSE(handOffFromThread(socket, self + "-other", "other.wav"));
    EXPECT_FALSE(handOffFromThread(folder.file("nobody"), self, "nobody.wav"));
    EXPECT_EQ(formMain.fileIntake().PendingFiles(), std::vector<std::string>{name});
}

} // namespace
