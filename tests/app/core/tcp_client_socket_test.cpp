// The tunnelled TCP client socket through the real service library and the dongle firmware
// stand-in, whose tunnel leads the receiver's port to a loopback server: connection, writes of
// every size, reads, the remote end going away and waits that end by their time-out.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tcp_client_socket.h"
#include "loopback_server.h"
#include "wifi_handler_fixture.h"

namespace kestro::test {
namespace {

constexpr char kReceiverAddress[] = "192.168.43.1";
constexpr uint16_t kReceiverPort = 8080;
constexpr int kConnectMs = 10000;
constexpr int kWaitMs = 5000;
// Short waits that are expected to run out.
constexpr int kLapseMs = 300;

class TcpClientSocketTest : public WifiHandlerTest {
  protected:
    // The tunnel's waits run on the machine clock: at its real pace, a busy computer cannot make
    // a healthy transfer miss them.
    void SetUp() override {
        WifiHandlerTest::SetUp();
        machine_.builder().timeFactor(1.0);
    }

    // Plugs the dongle with `server` behind the receiver's port and makes the socket, which
    // binds the library that the plugging prepared.
    void startWith(const LoopbackServer& server) {
        ASSERT_NO_FATAL_FAILURE(plugWithReceiverPort(kReceiverPort, server.port()));
        socket_ = std::make_unique<CTcpClientSocket>();
    }

    // Reads until `size` bytes arrived or a wait or read fails.
    std::string readExactly(size_t size) {
        std::string received;
        std::vector<char> buffer(4096);
        while (received.size() < size && socket_->waitForReadyRead(kWaitMs)) {
            EXPECT_GT(socket_->bytesAvailable(), 0);
            const qint64 count = socket_->read(buffer.data(), qint64(buffer.size()));
            if (count <= 0) {
                break;
            }
            received.append(buffer.data(), size_t(count));
        }
        return received;
    }

    void closeAndWait() {
        socket_->abort();
        EXPECT_TRUE(socket_->waitForDisconnected(kWaitMs));
        EXPECT_EQ(socket_->state(), CTcpClientSocket::kUnconnectedState);
    }

    std::unique_ptr<CTcpClientSocket> socket_;
};

// A silent peer: reads until the connection ends and never answers.
void drain(int socket) {
    char byte = 0;
    while (::recv(socket, &byte, 1, 0) > 0) {
    }
}

std::string patternText(size_t size) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        text[i] = char(patternByte(i));
    }
    return text;
}

class TcpClientSocketEchoTest : public TcpClientSocketTest,
                                public testing::WithParamInterface<size_t> {};

// Sizes: one byte, and a write larger than one frame.
TEST_P(TcpClientSocketEchoTest, WrittenBytesComeBackWhole) {
    LoopbackServer server(LoopbackServer::echo);
    ASSERT_NO_FATAL_FAILURE(startWith(server));
    EXPECT_EQ(socket_->state(), CTcpClientSocket::kUnconnectedState);

    // The host text is not used: the tunnel leads to the receiver the dongle is set up for.
    ASSERT_TRUE(socket_->connectToHost("10.9.8.7", kReceiverPort, kConnectMs));
    EXPECT_EQ(socket_->state(), CTcpClientSocket::kConnectedState);
    const std::string sent = patternText(GetParam());
    EXPECT_EQ(socket_->write(sent.data(), qint64(sent.size())), qint64(sent.size()));
    EXPECT_EQ(readExactly(sent.size()), sent);
    closeAndWait();
    EXPECT_EQ(socket_->error(), CTcpClientSocket::kNetworkError);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TcpClientSocketEchoTest, testing::Values(1, 20000));

TEST_F(TcpClientSocketTest, TheNextExchangeReusesTheSocketAfterAnAbort) {
    LoopbackServer server(LoopbackServer::echo);
    ASSERT_NO_FATAL_FAILURE(startWith(server));
    for (const std::string text : {"first exchange", "second exchange"}) {
        // A time-out of 0 stands for the default limit.
        ASSERT_TRUE(socket_->connectToHost(kReceiverAddress, kReceiverPort, 0)) << text;
        EXPECT_EQ(socket_->write(text.data(), qint64(text.size())), qint64(text.size()));
        EXPECT_EQ(readExactly(text.size()), text);
        closeAndWait();
    }
    EXPECT_TRUE(server.waitForEnded(2, std::chrono::milliseconds(kWaitMs)));
}

TEST_F(TcpClientSocketTest, DataSentBeforeTheServerClosesStaysReadable) {
    constexpr size_t kSize = 30000;
    // The server answers only once the client has spoken, so its data and its close cannot
    // overtake the reply to the open and the connection is seen established first.
    LoopbackServer server([](int socket) {
        char byte = 0;
        if (::recv(socket, &byte, 1, 0) == 1) {
            LoopbackServer::source(kSize)(socket);
        }
    });
    ASSERT_NO_FATAL_FAILURE(startWith(server));
    ASSERT_TRUE(socket_->connectToHost(kReceiverAddress, kReceiverPort, kConnectMs));
    ASSERT_EQ(socket_->write("?", 1), 1);

    EXPECT_EQ(readExactly(kSize), patternText(kSize));
    EXPECT_TRUE(socket_->waitForDisconnected(kWaitMs));
    EXPECT_EQ(socket_->state(), CTcpClientSocket::kUnconnectedState);
    char byte = 0;
    EXPECT_EQ(socket_->read(&byte, 1), -1);
    EXPECT_LE(socket_->bytesAvailable(), 0);
}

TEST_F(TcpClientSocketTest, LinkDroppingEndsTheConnection) {
    LoopbackServer server(drain);
    ASSERT_NO_FATAL_FAILURE(startWith(server));
    ASSERT_TRUE(socket_->connectToHost(kReceiverAddress, kReceiverPort, kConnectMs));

    wifi().dropLink();
    EXPECT_TRUE(socket_->waitForDisconnected(kWaitMs));
    EXPECT_EQ(socket_->state(), CTcpClientSocket::kUnconnectedState);
    EXPECT_FALSE(socket_->waitForReadyRead(kLapseMs));
    char byte = 0;
    EXPECT_EQ(socket_->read(&byte, 1), -1);
}

TEST_F(TcpClientSocketTest, WaitsOnASilentPeerEndWithTheirTimeOut) {
    LoopbackServer server(drain);
    ASSERT_NO_FATAL_FAILURE(startWith(server));
    ASSERT_TRUE(socket_->connectToHost(kReceiverAddress, kReceiverPort, kConnectMs));
    const std::string request = "GET / HTTP/1.1\r\n\r\n";
    ASSERT_EQ(socket_->write(request.data(), qint64(request.size())), qint64(request.size()));

    EXPECT_FALSE(socket_->waitForReadyRead(kLapseMs));
    EXPECT_EQ(socket_->bytesAvailable(), 0);
    EXPECT_FALSE(socket_->waitForDisconnected(kLapseMs));
    EXPECT_EQ(socket_->state(), CTcpClientSocket::kConnectedState);
    closeAndWait();
}

TEST_F(TcpClientSocketTest, NothingBehindThePortFailsTheConnection) {
    LoopbackServer server(LoopbackServer::echo);
    ASSERT_NO_FATAL_FAILURE(startWith(server));
    EXPECT_FALSE(socket_->connectToHost(kReceiverAddress, kReceiverPort + 1, kLapseMs));
    EXPECT_NE(socket_->state(), CTcpClientSocket::kConnectedState);
}

}  // namespace
}  // namespace kestro::test
