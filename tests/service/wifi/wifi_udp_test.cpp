// The UDP and broadcast tunnel through the engine and the dongle firmware stand-in to datagram
// listeners on loopback: the receiver's address 192.168.43.1 and its network's broadcast address
// are names the dongle maps to the listeners' ports.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "tessaro/error_codes.h"
#include "wifi_engine_fixture.h"

namespace kestro::test {
namespace {

namespace kd = kestro::dongle;
using namespace std::chrono_literals;

constexpr uint8_t kReceiver[4] = {192, 168, 43, 1};
constexpr uint8_t kBroadcast[4] = {192, 168, 43, 255};
constexpr uint32_t kReceiverPort = 20140;
constexpr uint32_t kBroadcastPort = 20141;
constexpr uint8_t kUdpFamily = 0x03;

// A datagram socket on 127.0.0.1 that the dongle's relay sends to.
class LoopbackListener {
  public:
    LoopbackListener() {
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ >= 0 &&
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~LoopbackListener() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t port() const { return port_; }

    // The next datagram, waiting up to 10 s for it; none when none came.
    std::optional<std::vector<uint8_t>> next() {
        pollfd waiting{socket_, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) != 1) {
            return std::nullopt;
        }
        std::vector<uint8_t> datagram(65536);
        const ssize_t received = ::recv(socket_, datagram.data(), datagram.size(), 0);
        if (received < 0) {
            return std::nullopt;
        }
        datagram.resize(static_cast<size_t>(received));
        return datagram;
    }

  private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

std::vector<uint8_t> counting(size_t size, uint8_t first = 0) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

class WifiUdpTest : public WifiEngineTest {
  protected:
    bool startWithListeners() {
        kd::DongleSetup setup = defaultSetup();
        setup.receivers = {{"192.168.43.1", kReceiverPort, receiver_.port()},
                           {"192.168.43.255", kBroadcastPort, broadcast_.port()}};
        return start(setup);
    }

    bool waitForUdpRequests(uint8_t function, size_t count) {
        return wifi().waitForRequests(kUdpFamily, function, count, 10s);
    }

    LoopbackListener receiver_;
    LoopbackListener broadcast_;
};

TEST_F(WifiUdpTest, DatagramsOfSeveralSizesArriveWholeAndInOrder) {
    ASSERT_TRUE(startWithListeners());
    ASSERT_EQ(zd_Kestro_Wifi_UdpOpenConnection(kReceiver, kReceiverPort, 1), 0);
    const std::vector<size_t> sizes = {1, 100, 1448, 2033, 2034};
    for (size_t size : sizes) {
        const std::vector<uint8_t> datagram = counting(size, static_cast<uint8_t>(size));
        ASSERT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, datagram.data(),
                                              static_cast<uint32_t>(size)),
                  0);
    }
    for (size_t size : sizes) {
        EXPECT_EQ(receiver_.next(), counting(size, static_cast<uint8_t>(size))) << size;
    }
    // The dongle answered each request; the engine read the answers and gave no code for them.
    const std::vector<uint32_t> codesBefore = codes_.all();
    // Counted before the request: its answer may come before the next statement runs.
    const size_t statesBefore = codes_.count(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);
    ASSERT_EQ(zd_Kestro_Wifi_GetWifiConnectionState(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE, statesBefore + 1));
    EXPECT_EQ(codes_.all().size(), codesBefore.size() + 1);
}

// A write longer than one frame goes out in frames of 2034 bytes and a last shorter one; the
// dongle relays each frame as one datagram.
TEST_F(WifiUdpTest, LongWriteIsSplitIntoFramesOf2034Bytes) {
    ASSERT_TRUE(startWithListeners());
    ASSERT_EQ(zd_Kestro_Wifi_UdpOpenConnection(kReceiver, kReceiverPort, 0), 0);
    const std::vector<uint8_t> data = counting(5000);
    ASSERT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, data.data(), 5000), 0);
    std::vector<uint8_t> received;
    for (size_t expected : {2034u, 2034u, 932u}) {
        const std::optional<std::vector<uint8_t>> datagram = receiver_.next();
        ASSERT_TRUE(datagram);
        EXPECT_EQ(datagram->size(), expected);
        received.insert(received.end(), datagram->begin(), datagram->end());
    }
    EXPECT_EQ(received, data);
    EXPECT_EQ(wifi().requestCount(kUdpFamily, 0x03), 3u);
}

TEST_F(WifiUdpTest, BroadcastReachesTheListenerOfTheBroadcastAddress) {
    ASSERT_TRUE(startWithListeners());
    ASSERT_EQ(zd_Kestro_Wifi_UdpBroadcastOpenConnection(kBroadcast, kBroadcastPort), 0);
    const std::vector<uint8_t> announce = counting(3000, 7);
    ASSERT_EQ(zd_Kestro_Wifi_UdpBroadcastWriteData(kBroadcast, kBroadcastPort, announce.data(),
                                                   static_cast<uint32_t>(announce.size())),
              0);
    EXPECT_EQ(broadcast_.next(), counting(2034, 7));
    EXPECT_EQ(broadcast_.next(), counting(966, static_cast<uint8_t>(7 + 2034)));
    EXPECT_EQ(wifi().requestCount(kUdpFamily, 0x13), 2u);

    ASSERT_EQ(zd_Kestro_Wifi_UdpBroadcastCloseConnection(kBroadcast, kBroadcastPort), 0);
    ASSERT_TRUE(waitForUdpRequests(0x12, 1));
    EXPECT_EQ(wifi().openUdpPorts(), 0u);
}

// Refused arguments queue nothing; a port above 65535 is queued and dropped by the writer. The
// requests that follow are the first the dongle sees.
TEST_F(WifiUdpTest, ArgumentErrorsAreRefusedAndABadPortIsDropped) {
    ASSERT_TRUE(startWithListeners());
    const uint8_t data[3] = {1, 2, 3};
    EXPECT_EQ(zd_Kestro_Wifi_UdpOpenConnection(nullptr, kReceiverPort, 0), ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpCloseConnection(nullptr, kReceiverPort), ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpWriteData(nullptr, kReceiverPort, data, 3), ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, nullptr, 3),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, data, 0),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpBroadcastOpenConnection(nullptr, kBroadcastPort),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpBroadcastCloseConnection(nullptr, kBroadcastPort),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpBroadcastWriteData(nullptr, kBroadcastPort, data, 3),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpBroadcastWriteData(kBroadcast, kBroadcastPort, nullptr, 0),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_EQ(zd_Kestro_Wifi_UdpOpenConnection(kReceiver, 65536, 0), 0);
    EXPECT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, 70000, data, 3), 0);

    ASSERT_EQ(zd_Kestro_Wifi_UdpOpenConnection(kReceiver, kReceiverPort, 0), 0);
    ASSERT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, data, 3), 0);
    EXPECT_EQ(receiver_.next(), std::vector<uint8_t>(data, data + 3));
    EXPECT_EQ(wifi().requestCount(kUdpFamily, 0x01), 1u);
    EXPECT_EQ(wifi().requestCount(kUdpFamily, 0x03), 1u);
    for (uint8_t function : {0x02, 0x11, 0x12, 0x13}) {
        EXPECT_EQ(wifi().requestCount(kUdpFamily, function), 0u) << int{function};
    }
}

// Requests go out in the order they were queued: a close queued while a long write is being
// sent follows its last frame.
TEST_F(WifiUdpTest, CloseQueuedWhileAWriteIsSentFollowsItsLastFrame) {
    ASSERT_TRUE(startWithListeners());
    ASSERT_EQ(zd_Kestro_Wifi_UdpOpenConnection(kReceiver, kReceiverPort, 0), 0);
    const std::vector<uint8_t> data = counting(10 * 2034);
    ASSERT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, data.data(),
                                          static_cast<uint32_t>(data.size())),
              0);
    ASSERT_EQ(zd_Kestro_Wifi_UdpCloseConnection(kReceiver, kReceiverPort), 0);
    std::vector<uint8_t> received;
    for (int frame = 0; frame < 10; ++frame) {
        const std::optional<std::vector<uint8_t>> datagram = receiver_.next();
        ASSERT_TRUE(datagram) << frame;
        received.insert(received.end(), datagram->begin(), datagram->end());
    }
    EXPECT_EQ(received, data);
    ASSERT_TRUE(waitForUdpRequests(0x02, 1));
    EXPECT_EQ(wifi().openUdpPorts(), 0u);
}

// The dongle is pulled out as the third frame of a write arrives (and carries out none that
// follows): the write ends there, and once the dongle is back the tunnel carries datagrams again.
TEST_F(WifiUdpTest, LinkDropEndsAWriteAndTheTunnelWorksOnceTheDongleIsBack) {
    prepareHidHost();
    ASSERT_TRUE(startWithListeners());
    ASSERT_EQ(zd_Kestro_Wifi_UdpOpenConnection(kReceiver, kReceiverPort, 0), 0);
    wifi().script(kUdpFamily, 0x03,
                  kd::ReplyRule{.action = kd::ReplyRule::Action::Unplug, .skip = 2});
    const size_t codesBefore = codes_.count(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);
    const std::vector<uint8_t> data = counting(6 * 2034);
    ASSERT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, data.data(),
                                          static_cast<uint32_t>(data.size())),
              0);
    EXPECT_EQ(receiver_.next(), counting(2034));
    EXPECT_EQ(receiver_.next(), counting(2034, static_cast<uint8_t>(2034)));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE, codesBefore + 1));
    // Queued while the link is down: dropped by the writer.
    const uint8_t lost[2] = {9, 9};
    EXPECT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, lost, 2), 0);

    wifi().clearScripts();
    dongle().plug();
    ASSERT_TRUE(waitForConnectionState(ZD_KESTRO_WIFI_CONNECTED));
    ASSERT_EQ(zd_Kestro_Wifi_UdpOpenConnection(kReceiver, kReceiverPort, 0), 0);
    const uint8_t again[4] = {4, 3, 2, 1};
    ASSERT_EQ(zd_Kestro_Wifi_UdpWriteData(kReceiver, kReceiverPort, again, 4), 0);
    EXPECT_EQ(receiver_.next(), std::vector<uint8_t>(again, again + 4));
}

}  // namespace
}  // namespace kestro::test
