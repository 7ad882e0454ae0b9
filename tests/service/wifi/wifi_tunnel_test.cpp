// The TCP tunnel through the engine and the dongle firmware stand-in to a loopback HTTP server.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "loopback_http_server.h"
#include "wifi/wifi_frame.h"
#include "wifi_engine_fixture.h"

namespace kestro::test {
namespace {

namespace kd = kestro::dongle;

constexpr uint32_t kReceiverPort = 8080;
// Input reports the host's HID layer keeps while nobody reads: the newest.
constexpr size_t kReportsTheHostKeeps = 32;
// Half of them: room for the answers that share the queue.
constexpr size_t kReportsAheadOfTheReader = kReportsTheHostKeeps / 2;
// Received bytes one report carries at most: its payload but the two port numbers.
constexpr size_t kReceivedBytesPerReport = ZD_WIFI_FRAME_PAYLOAD_MAX - 4;
const std::string kRequest = "GET /zra/package.zip HTTP/1.0\r\nHost: 192.168.43.1:8080\r\n\r\n";

std::string randomBody(size_t size) {
    std::mt19937 random(7);
    std::string body(size, '\0');
    for (char& c : body) {
        c = static_cast<char>(random());
    }
    return body;
}

class WifiTunnelTest : public WifiEngineTest {
  protected:
    bool startWithServer(LoopbackHttpServer& server) {
        kd::DongleSetup setup = defaultSetup();
        setup.receivers = {{"192.168.43.1", kReceiverPort, server.port()}};
        return start(setup);
    }

    // Opens (or re-opens) `port` to the receiver; true once it is connected.
    static bool connectPort(tZd_KestroWifi_TcpPortInfoTag** port) {
        return zd_Kestro_Wifi_TcpOpenConnection(port, kReceiverPort, 1, 3000) == 0 &&
               waitForOpenAnswer(*port) == 1;
    }

    // Opens (or re-opens) `port`, sends the request and reads until the server has closed.
    std::string fetch(tZd_KestroWifi_TcpPortInfoTag** port) {
        if (!connectPort(port)) {
            return "not connected";
        }
        size_t sent = 0;
        while (sent < kRequest.size()) {
            const int32_t accepted = zd_Kestro_Wifi_TcpWriteData(
                *port, reinterpret_cast<const uint8_t*>(kRequest.data()) + sent,
                static_cast<uint32_t>(kRequest.size() - sent), 1000);
            if (accepted < 0) {
                return "write failed";
            }
            sent += static_cast<size_t>(accepted);
        }
        return readUntilClosed(*port);
    }

    // Reads what `port` receives until it is closed, telling the dongle what was taken; gives up
    // after 30 real seconds without data.
    std::string readUntilClosed(tZd_KestroWifi_TcpPortInfoTag* port) {
        std::string received;
        std::vector<uint8_t> buffer(5000);
        auto lastData = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - lastData < std::chrono::seconds(30)) {
            zd_Kestro_Wifi_TcpWaitForReadReady(port, 200);
            const int32_t got = zd_Kestro_Wifi_TcpReadData(port, buffer.data(),
                                                           static_cast<uint32_t>(buffer.size()));
            if (got < 0) {
                return received;  // closed by the server and everything read
            }
            if (got > 0) {
                received.append(reinterpret_cast<const char*>(buffer.data()),
                                static_cast<size_t>(got));
                wifi().tunnelBytesTaken(static_cast<uint64_t>(got));
                lastData = std::chrono::steady_clock::now();
            }
        }
        return received + " (no close)";
    }
};

// What the tunnel carries: the dongle waits for the reader, so nothing depends on how soon a
// busy machine lets the reader run.
TEST_F(WifiTunnelTest, FileComesThroughTheDongleByteForByte) {
    LoopbackHttpServer server(randomBody(300000));
    ASSERT_TRUE(startWithServer(server));
    wifi().waitForHostReader(kReportsAheadOfTheReader);
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    const std::string received = fetch(&port);
    EXPECT_EQ(received.size(), server.response().size());
    EXPECT_TRUE(received == server.response());
    // Everything the server sent before it closed was still readable after the remote close.
    EXPECT_EQ(port->connectState, ZD_KESTRO_WIFI_TCP_CLOSED);
    EXPECT_EQ(zd_Kestro_Wifi_TcpWaitForDisconnected(port, 0), 1);
    EXPECT_EQ(zd_Kestro_Wifi_FreeTcpPortInfo(&port), 0);
    EXPECT_EQ(port, nullptr);
}

// What a real host does: its HID layer keeps the newest 32 input reports while the reader is held
// up and drops older ones, and the tunnel has no way to ask for them again. A file sent to a
// stalled reader arrives as its last part only, and the port still learns of the close.
TEST_F(WifiTunnelTest, AStalledReaderKeepsOnlyTheNewestReports) {
    LoopbackHttpServer server(randomBody(300000));
    ASSERT_TRUE(startWithServer(server));
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    ASSERT_TRUE(connectPort(&port));

    // The reader thread is held in the callback of a connection-state answer.
    codes_.holdAt(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);
    ASSERT_EQ(zd_Kestro_Wifi_GetWifiConnectionState(), 0);
    ASSERT_TRUE(codes_.waitUntilHeld());
    ASSERT_EQ(zd_Kestro_Wifi_TcpWriteData(port, reinterpret_cast<const uint8_t*>(kRequest.data()),
                                          static_cast<uint32_t>(kRequest.size()), 1000),
              static_cast<int32_t>(kRequest.size()));
    // The whole answer and the close have left the dongle, and the host has taken them all
    // into its input queue.
    ASSERT_TRUE(codes_.waitUntil([&] { return wifi().openConnections() == 0; }));
    ASSERT_TRUE(dongle().transport().wifi()->waitUntilHostsTookAll(std::chrono::seconds(10)));
    codes_.resume();

    const std::string received = readUntilClosed(port);
    const std::string& sent = server.response();
    EXPECT_FALSE(received.empty());
    // The close is one of the reports kept; the others carry the end of the answer.
    EXPECT_LE(received.size(), (kReportsTheHostKeeps - 1) * kReceivedBytesPerReport);
    EXPECT_TRUE(sent.ends_with(received));
    EXPECT_EQ(port->connectState, ZD_KESTRO_WIFI_TCP_CLOSED);
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
}

TEST_F(WifiTunnelTest, LinkThatDropsAndReturnsClosesPortsAndTheyOpenAgain) {
    LoopbackHttpServer server(randomBody(20000));
    ASSERT_TRUE(startWithServer(server));
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    ASSERT_TRUE(connectPort(&port));
    const size_t codesBefore = codes_.count(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);

    dongle().unplug();
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE, codesBefore + 1));
    ASSERT_TRUE(codes_.waitUntil([] {
        tZd_KestroWifi_FoundInterfaceTag found{};
        zd_Kestro_Wifi_GetFoundInterface(&found);
        return found.foundState == 0;
    }));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseWifiConnectionState(), ZD_KESTRO_WIFI_CONNECTION_UNKNOWN);
    // Requests while the link is down fail on the writer with their code.
    ASSERT_EQ(zd_Kestro_Wifi_SetWifiConnection(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_CONNECTION));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiConnection(), ZD_KESTRO_WIFI_RESULT_FAILED);
    // The loss was told once: no second connection-state code came meanwhile.
    EXPECT_EQ(codes_.count(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE), codesBefore + 1);

    dongle().plug();
    ASSERT_TRUE(waitForConnectionState(ZD_KESTRO_WIFI_CONNECTED));
    EXPECT_EQ(port->connectState, ZD_KESTRO_WIFI_TCP_CLOSED);
    EXPECT_EQ(zd_Kestro_Wifi_TcpReadDataBytesAvailable(port), -1);
    EXPECT_TRUE(fetch(&port) == server.response());
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
}

TEST_F(WifiTunnelTest, PortReopenedWhileClosingConnectsAfresh) {
    LoopbackHttpServer server(randomBody(5000));
    ASSERT_TRUE(startWithServer(server));
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    ASSERT_TRUE(connectPort(&port));
    ASSERT_EQ(zd_Kestro_Wifi_TcpCloseConnection(port), 0);
    EXPECT_EQ(port->connectState, ZD_KESTRO_WIFI_TCP_CLOSING);
    // Re-opened before the close was answered: the late close answer must not close it.
    EXPECT_TRUE(fetch(&port) == server.response());
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
}

TEST_F(WifiTunnelTest, RecordFreedWhileItsRequestsWaitIsReleasedSafely) {
    LoopbackHttpServer server(randomBody(5000));
    ASSERT_TRUE(startWithServer(server));
    for (int i = 0; i < 20; ++i) {
        tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
        ASSERT_EQ(zd_Kestro_Wifi_TcpOpenConnection(&port, kReceiverPort, 1, 3000), 0);
        ASSERT_EQ(zd_Kestro_Wifi_TcpCloseConnection(port), 0);
        ASSERT_EQ(zd_Kestro_Wifi_FreeTcpPortInfo(&port), 0);
    }
    // The engine still works (the sanitizer build checks that no freed record was touched).
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    EXPECT_TRUE(fetch(&port) == server.response());
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
}

TEST_F(WifiTunnelTest, RefusedOpenClosesThePortAndSlotsAreReused) {
    ASSERT_TRUE(start());
    std::vector<tZd_KestroWifi_TcpPortInfoTag*> ports(21, nullptr);
    for (size_t i = 0; i < ports.size(); ++i) {
        // No receiver behind these ports: the dongle refuses every open.
        ASSERT_EQ(zd_Kestro_Wifi_TcpOpenConnection(&ports[i], 9000 + i, 1, 100), 0);
        EXPECT_EQ(ports[i]->index, i);
    }
    for (auto* port : ports) {
        EXPECT_EQ(waitForOpenAnswer(port), 0);
        EXPECT_EQ(port->connectState, ZD_KESTRO_WIFI_TCP_CLOSED);
        EXPECT_EQ(zd_Kestro_Wifi_TcpWriteData(port, reinterpret_cast<const uint8_t*>("x"), 1, 0),
                  -1);
    }
    ASSERT_EQ(zd_Kestro_Wifi_FreeTcpPortInfo(&ports[5]), 0);
    ASSERT_EQ(zd_Kestro_Wifi_TcpOpenConnection(&ports[5], 9100, 1, 100), 0);
    EXPECT_EQ(ports[5]->index, 5u);
    EXPECT_EQ(waitForOpenAnswer(ports[5]), 0);
    for (auto*& port : ports) {
        zd_Kestro_Wifi_FreeTcpPortInfo(&port);
    }
}

TEST_F(WifiTunnelTest, CloseAllIsAnswered) {
    ASSERT_TRUE(start());
    ASSERT_EQ(zd_Kestro_Wifi_TcpCloseAllConnection(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_TCP_CLOSE_ALL));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseTcpCloseAllConnection(), ZD_KESTRO_WIFI_RESULT_DONE);
}

// A frame of received data as the dongle sends it (02 80): magic, big-endian payload length,
// family and function, the client and server port, then a full payload of data.
std::vector<uint8_t> receivedDataFrame(uint32_t clientPort, uint32_t serverPort) {
    constexpr uint32_t kPayload = 2040;
    std::vector<uint8_t> frame(8 + kPayload, 0x5A);
    const uint8_t header[] = {0x96, 0x69, 0, 0, kPayload >> 8, kPayload & 0xFF, 0x02, 0x80};
    std::copy(std::begin(header), std::end(header), frame.begin());
    frame[8] = static_cast<uint8_t>(clientPort >> 8);
    frame[9] = static_cast<uint8_t>(clientPort);
    frame[10] = static_cast<uint8_t>(serverPort >> 8);
    frame[11] = static_cast<uint8_t>(serverPort);
    return frame;
}

// The dongle keeps sending to a port nobody reads: past the port's buffer limit the port is
// closed on both sides and the reader is told so, instead of the host's memory growing.
TEST_F(WifiTunnelTest, DataNobodyReadsBeyondTheBufferLimitClosesThePort) {
    LoopbackHttpServer server(randomBody(10));
    ASSERT_TRUE(startWithServer(server));
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    ASSERT_EQ(zd_Kestro_Wifi_TcpOpenConnection(&port, kReceiverPort, 1, 3000), 0);
    ASSERT_EQ(waitForOpenAnswer(port), 1);
    const size_t closesBefore = wifi().requestCount(0x02, 0x02);

    const std::vector<uint8_t> frame = receivedDataFrame(port->clientPort, kReceiverPort);
    const size_t framesToFill = ZD_KESTRO_WIFI_TCP_READ_BUFFER_MAX / (frame.size() - 12) + 1;
    // A host too busy to take every report loses some: more frames than the limit needs.
    for (size_t sent = 0;
         sent < 3 * framesToFill && zd_Kestro_Wifi_TcpWaitForDisconnected(port, 0) == 0; ++sent) {
        wifi().sendFrame(frame);
    }
    ASSERT_TRUE(
        repeatEngineWait([&] { return zd_Kestro_Wifi_TcpWaitForDisconnected(port, 10000) == 1; }));
    EXPECT_EQ(zd_Kestro_Wifi_TcpReadDataBytesAvailable(port), -1);
    uint8_t buffer[64];
    EXPECT_EQ(zd_Kestro_Wifi_TcpReadData(port, buffer, sizeof buffer), -1);
    EXPECT_TRUE(wifi().waitForRequests(0x02, 0x02, closesBefore + 1, std::chrono::seconds(10)));
    // The record opens again as usual.
    EXPECT_TRUE(fetch(&port) == server.response());
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
}

}  // namespace
}  // namespace kestro::test
