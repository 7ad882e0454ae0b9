// Edges of the TCP tunnel through the engine and the dongle firmware stand-in: the write cap and
// its split into frames, a write while one is in flight, the fast ports' priority, a close right
// after a write, a read shorter than what was received, and which port an open reply goes to. The
// writer thread is held inside a request (in the Wi-Fi callback it calls) while the test queues
// others, so what is queued meanwhile is taken in priority order, whatever the scheduling.
#include <sys/socket.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "../../../standin/dongle/src/wifi_frame.h"
#include "../../standin/dongle/loopback_server.h"
#include "wifi_engine_fixture.h"

namespace kestro::test {
namespace {

namespace kd = kestro::dongle;

constexpr uint32_t kReceiverPort = 8080;
constexpr uint32_t kFastPort = 20140;
constexpr uint8_t kTcpFamily = 0x02;
constexpr uint8_t kTcpWrite = 0x03;

// Keeps everything the connections of a server sent, for the test to compare once they ended.
class ReceivedBytes {
  public:
    LoopbackServer::Serve keep() {
        return [this](int socket) {
            char buffer[4096];
            for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) {
                std::lock_guard lock(mutex_);
                bytes_.append(buffer, static_cast<size_t>(got));
            }
        };
    }
    std::string all() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

  private:
    std::mutex mutex_;
    std::string bytes_;
};

uint16_t portOf(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Frames as the dongle sends them, for replies the test makes up.
std::vector<uint8_t> deviceFrame(uint8_t family, uint8_t function,
                                 const std::vector<uint8_t>& payload) {
    return kd::wifi_frame::encodeReply(family, function, payload);
}

std::vector<uint8_t> twoPorts(uint32_t first, uint32_t second) {
    kd::wifi_frame::PayloadWriter ports;
    ports.u16(static_cast<uint16_t>(first)).u16(static_cast<uint16_t>(second));
    return ports.data();
}

class WifiTunnelEdgesTest : public WifiEngineTest {
  protected:
    bool startWithServers() {
        kd::DongleSetup setup = defaultSetup();
        setup.receivers = {{"192.168.43.1", kReceiverPort, receiver_.server.port()},
                           {"192.168.43.1", kFastPort, fastReceiver_.server.port()}};
        return start(setup);
    }

    tZd_KestroWifi_TcpPortInfoTag* connect(uint32_t serverPort) {
        tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
        if (zd_Kestro_Wifi_TcpOpenConnection(&port, serverPort, 1, 3000) != 0 ||
            waitForOpenAnswer(port) != 1) {
            ADD_FAILURE() << "port " << serverPort << " not connected";
        }
        return port;
    }

    // Holds the writer thread inside a request: a firmware transfer of a file that is not
    // there, which the writer reports through the callback before it returns to the queue.
    // Returns how many requests the dongle had seen by then.
    size_t holdWriter() {
        codes_.holdAt(ZD_KESTRO_WIFI_RESPONSE_UPDATE_FW_STATE);
        char missing[] = "no-such-firmware.bin";
        tZd_KestroWifi_DeviceUpdateFwTag update{missing, sizeof missing - 1};
        EXPECT_EQ(zd_Kestro_Wifi_SetDeviceUpdateFw(&update), 0);
        EXPECT_TRUE(codes_.waitUntilHeld());
        return wifi().requestsSeen().size();
    }

    // The requests of `family` and `function` the dongle saw after the first `from`.
    std::vector<kd::SeenRequest> seenSince(size_t from, uint8_t family, uint8_t function) {
        std::vector<kd::SeenRequest> seen;
        const std::vector<kd::SeenRequest> all = wifi().requestsSeen();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].family == family && all[i].function == function) {
                seen.push_back(all[i]);
            }
        }
        return seen;
    }

    // Every frame the dongle sent before this returns has been handled by the reader.
    void syncWithReader() {
        const size_t before = codes_.count(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);
        ASSERT_EQ(zd_Kestro_Wifi_GetWifiConnectionState(), 0);
        ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE, before + 1));
    }

    // A receiver's server and what its connections sent.
    struct Receiver {
        ReceivedBytes bytes;
        LoopbackServer server{bytes.keep()};
    };
    Receiver& receiverOf(uint32_t serverPort) {
        return serverPort == kFastPort ? fastReceiver_ : receiver_;
    }

    Receiver receiver_;
    Receiver fastReceiver_;
};

struct WriteCase {
    const char* name;
    uint32_t dataLen;
    int32_t accepted;
    std::vector<size_t> frames;  // data bytes of each 02 03 frame
};

class TcpWriteSplit : public WifiTunnelEdgesTest, public testing::WithParamInterface<WriteCase> {};

// A write is taken up to the cap and goes out in frames of 1448 bytes and a last shorter one;
// until its last frame is out, a further write on the port is refused with 0.
TEST_P(TcpWriteSplit, AcceptsUpToTheCapAndSendsItInFrames) {
    ASSERT_TRUE(startWithServers());
    tZd_KestroWifi_TcpPortInfoTag* port = connect(kReceiverPort);
    const size_t seenBefore = holdWriter();
    const std::vector<uint8_t> data(GetParam().dataLen, 0x5A);
    EXPECT_EQ(zd_Kestro_Wifi_TcpWriteData(port, data.data(), GetParam().dataLen, 0),
              GetParam().accepted);
    EXPECT_EQ(zd_Kestro_Wifi_TcpWriteData(port, data.data(), 1, 0), 0);
    codes_.resume();

    ASSERT_TRUE(wifi().waitForRequests(kTcpFamily, kTcpWrite, GetParam().frames.size(),
                                       std::chrono::seconds(10)));
    std::vector<size_t> frames;
    for (const kd::SeenRequest& request : seenSince(seenBefore, kTcpFamily, kTcpWrite)) {
        frames.push_back(request.payloadLength - 4);
    }
    EXPECT_EQ(frames, GetParam().frames);
    // Once the last frame is out the port takes the next write.
    EXPECT_EQ(zd_Kestro_Wifi_TcpWriteData(port, data.data(), 1, 5000), 1);
    zd_Kestro_Wifi_TcpCloseConnection(port);
}

std::vector<size_t> fullFramesAnd(size_t count, size_t last) {
    std::vector<size_t> frames(count, 1448);
    frames.push_back(last);
    return frames;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TcpWriteSplit,
    testing::Values(WriteCase{"OneByte", 1, 1, {1}}, WriteCase{"OneFrame", 1448, 1448, {1448}},
                    WriteCase{"OneByteMore", 1449, 1449, {1448, 1}},
                    WriteCase{"ThreeFrames", 3000, 3000, {1448, 1448, 104}},
                    WriteCase{"AtTheCap", 20360, 20360, fullFramesAnd(14, 88)},
                    WriteCase{"OverTheCap", 25000, 20360, fullFramesAnd(14, 88)}),
    [](const auto& info) { return std::string(info.param.name); });

// Queued behind one another while the writer is busy: the connection request (priority 3)
// first, then the write of a fast port (2), then the other write and the address request (1)
// in the order they were queued.
TEST_F(WifiTunnelEdgesTest, FastPortsGoAheadOfOtherWritesButNotOfControlRequests) {
    ASSERT_TRUE(startWithServers());
    tZd_KestroWifi_TcpPortInfoTag* normal = connect(kReceiverPort);
    tZd_KestroWifi_TcpPortInfoTag* fast = connect(kFastPort);
    const size_t seenBefore = holdWriter();
    const std::vector<uint8_t> data(3000, 1);
    ASSERT_EQ(zd_Kestro_Wifi_TcpWriteData(normal, data.data(), 3000, 0), 3000);
    ASSERT_EQ(zd_Kestro_Wifi_TcpWriteData(fast, data.data(), 100, 0), 100);
    ASSERT_EQ(zd_Kestro_Wifi_GetKestroWifiIPAddress(), 0);
    ASSERT_EQ(zd_Kestro_Wifi_SetWifiConnection(), 0);
    codes_.resume();
    ASSERT_TRUE(wifi().waitForRequests(0x01, 0x04, 1, std::chrono::seconds(10)));

    std::vector<std::string> order;
    const std::vector<kd::SeenRequest> all = wifi().requestsSeen();
    for (size_t i = seenBefore; i < all.size(); ++i) {
        const kd::SeenRequest& request = all[i];
        if (request.family == kTcpFamily && request.function == kTcpWrite) {
            order.push_back("write " + std::to_string(portOf(request.head, 2)));
        } else if (request.family == 0x01) {
            order.push_back("wifi " + std::to_string(request.function));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"wifi 2", "write 20140", "write 8080", "write 8080",
                                               "write 8080", "wifi 4"}));
    zd_Kestro_Wifi_TcpCloseConnection(normal);
    zd_Kestro_Wifi_TcpCloseConnection(fast);
}

class CloseAfterWrite : public WifiTunnelEdgesTest, public testing::WithParamInterface<uint32_t> {};

// A write and a close at once, both queued while the writer is busy: the close (a control request)
// goes out only after the write's frames, and the receiver gets every byte before its end closes.
TEST_P(CloseAfterWrite, ReceiverGetsEveryByteBeforeTheClose) {
    ASSERT_TRUE(startWithServers());
    tZd_KestroWifi_TcpPortInfoTag* port = connect(GetParam());
    holdWriter();
    std::string data(3000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7 + 1);
    }
    ASSERT_EQ(zd_Kestro_Wifi_TcpWriteData(port, reinterpret_cast<const uint8_t*>(data.data()),
                                          static_cast<uint32_t>(data.size()), 0),
              static_cast<int32_t>(data.size()));
    ASSERT_EQ(zd_Kestro_Wifi_TcpCloseConnection(port), 0);
    codes_.resume();

    EXPECT_TRUE(
        repeatEngineWait([&] { return zd_Kestro_Wifi_TcpWaitForDisconnected(port, 10000) == 1; }));
    Receiver& receiver = receiverOf(GetParam());
    ASSERT_TRUE(receiver.server.waitForEnded(1, std::chrono::seconds(10)));
    const std::string got = receiver.bytes.all();
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
}

INSTANTIATE_TEST_SUITE_P(Ports, CloseAfterWrite, testing::Values(kReceiverPort, kFastPort),
                         [](const auto& info) {
                             return info.param == kFastPort ? std::string("FastPort")
                                                            : std::string("OtherPort");
                         });

// Two packets of 6 bytes and a 10-byte buffer: the first read takes the first packet and 4 bytes
// of the second, which keeps its last 2.
TEST_F(WifiTunnelEdgesTest, ShortReadLeavesTheRestOfAPacket) {
    ASSERT_TRUE(startWithServers());
    tZd_KestroWifi_TcpPortInfoTag* port = connect(kReceiverPort);
    std::vector<uint8_t> first = twoPorts(port->clientPort, port->serverPort);
    std::vector<uint8_t> second = first;
    for (uint8_t byte = 1; byte <= 6; ++byte) {
        first.push_back(byte);
        second.push_back(static_cast<uint8_t>(byte + 6));
    }
    wifi().sendFrame(deviceFrame(kTcpFamily, 0x80, first));
    wifi().sendFrame(deviceFrame(kTcpFamily, 0x80, second));
    ASSERT_NO_FATAL_FAILURE(syncWithReader());

    EXPECT_EQ(zd_Kestro_Wifi_TcpReadDataBytesAvailable(port), 12);
    std::array<uint8_t, 10> buffer{};
    ASSERT_EQ(zd_Kestro_Wifi_TcpReadData(port, buffer.data(), 10), 10);
    EXPECT_EQ(buffer, (std::array<uint8_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(zd_Kestro_Wifi_TcpReadDataBytesAvailable(port), 2);
    ASSERT_EQ(zd_Kestro_Wifi_TcpReadData(port, buffer.data(), 10), 2);
    EXPECT_EQ(buffer[0], 11);
    EXPECT_EQ(buffer[1], 12);
    EXPECT_EQ(zd_Kestro_Wifi_TcpReadData(port, buffer.data(), 10), 0);
    zd_Kestro_Wifi_TcpCloseConnection(port);
}

// An open reply goes to the first record of its server port whose client port is still 0: not
// to a connected record of the same port, and a reply for a port no record asked for changes
// nothing.
TEST_F(WifiTunnelEdgesTest, OpenReplyGoesToTheRecordStillBeingOpened) {
    ASSERT_TRUE(startWithServers());
    tZd_KestroWifi_TcpPortInfoTag* connected = connect(kReceiverPort);
    const uint32_t connectedClientPort = connected->clientPort;
    // The dongle takes the next open but leaves its answer to the test.
    wifi().script(kTcpFamily, 0x01, kd::ReplyRule{.action = kd::ReplyRule::Action::Drop});
    tZd_KestroWifi_TcpPortInfoTag* opening = nullptr;
    ASSERT_EQ(zd_Kestro_Wifi_TcpOpenConnection(&opening, kReceiverPort, 1, 3000), 0);
    ASSERT_TRUE(wifi().waitForRequests(kTcpFamily, 0x01, 2, std::chrono::seconds(10)));
    EXPECT_EQ(opening->connectState, ZD_KESTRO_WIFI_TCP_OPENING);

    auto openReply = [](uint32_t clientPort, uint32_t serverPort) {
        std::vector<uint8_t> payload = {0, 0};
        const std::vector<uint8_t> ports = twoPorts(clientPort, serverPort);
        payload.insert(payload.end(), ports.begin(), ports.end());
        return deviceFrame(kTcpFamily, 0x01, payload);
    };
    wifi().sendFrame(openReply(40001, 9999));
    ASSERT_NO_FATAL_FAILURE(syncWithReader());
    EXPECT_EQ(opening->connectState, ZD_KESTRO_WIFI_TCP_OPENING);
    EXPECT_EQ(opening->clientPort, 0u);

    wifi().sendFrame(openReply(40002, kReceiverPort));
    EXPECT_EQ(waitForOpenAnswer(opening), 1);
    EXPECT_EQ(opening->clientPort, 40002u);
    EXPECT_EQ(connected->clientPort, connectedClientPort);

    // Every record of the port has its client port: a further reply finds none.
    wifi().sendFrame(openReply(40003, kReceiverPort));
    ASSERT_NO_FATAL_FAILURE(syncWithReader());
    EXPECT_EQ(opening->clientPort, 40002u);
    EXPECT_EQ(connected->clientPort, connectedClientPort);
    zd_Kestro_Wifi_TcpCloseConnection(connected);
}

}  // namespace
}  // namespace kestro::test
