// The dongle's TCP tunnel: 02 01 connects to the loopback port that the machine maps the
// receiver's server port to, data goes both ways in 02 03 and 02 80 frames, closes in 02 02, 02 04
// and 02 81.
#include <string>

#include <gtest/gtest.h>

#include "firmware_fixture.h"
#include "frame_reader.h"
#include "loopback_server.h"

namespace kd = kestro::dongle;
using kestro::test::Bytes;
using kestro::test::DeviceFrame;
using kestro::test::FrameReader;
using kestro::test::LoopbackServer;
using kestro::test::wifiRequest;

namespace {

constexpr uint16_t kFileServerPort = 8080;
constexpr size_t kMaxWrite = 1448;

kd::DongleSetup joinedToMeetingRoom() {
    kd::DongleSetup setup;
    setup.wifi.accessPoint = kestro::test::meetingRoom();
    return setup;
}

class TunnelTest : public kestro::test::FirmwareFixture {
  protected:
    // Serves the receiver's file server port with `serve` and starts a dongle joined to the
    // receiver's network.
    void startWith(LoopbackServer::Serve serve, kd::DongleSetup setup = joinedToMeetingRoom()) {
        // The server comes first because its port is known only once it listens, and the mapping
        // must be in place before the dongle starts. The reader comes last, since it needs the
        // open Wi-Fi interface.
        server_ = std::make_unique<LoopbackServer>(std::move(serve));
        machine_.builder().receiver("192.168.43.1", kFileServerPort, server_->port());
        start(std::move(setup));
        reader_ = std::make_unique<FrameReader>(wifi());
    }

    // Writes one request and waits for the frame with the same family and function; other frames
    // stay queued for later calls. If no answer comes, the test is marked failed and gets an empty
    // frame whose result() is 0xFF, so the checks that follow fail too instead of reading a
    // missing value.
    DeviceFrame request(uint8_t family, uint8_t function, const Bytes& payload = {}) {
        EXPECT_TRUE(wifi().write(wifiRequest(family, function, payload)));
        std::optional<DeviceFrame> answer = reader_->next(family, function);
        EXPECT_TRUE(answer) << "no answer to " << int(family) << " " << int(function);
        return answer.value_or(DeviceFrame{});
    }

    // Numbers go out high byte first: for port 8080 the payload is 1F 90 01 13 88.
    DeviceFrame open(uint16_t serverPort) {
        return request(0x02, 0x01, Bytes().u16(serverPort).u8(1).u16(5000));
    }

    // Opens the file server port and returns the client port; fails the test when refused.
    uint16_t openFileServer() {
        // A successful answer has 6 bytes, with the result at 0, the client port at 2 and the
        // server port at 4. The client port identifies the connection in all later frames.
        const DeviceFrame opened = open(kFileServerPort);
        EXPECT_EQ(opened.length, 6u);
        EXPECT_EQ(opened.result(), 0);
        EXPECT_EQ(opened.u16At(4), kFileServerPort);
        return opened.u16At(2);
    }

    // Writes `data` in frames of at most 1448 bytes without waiting for the answers.
    void write(uint16_t clientPort, const std::vector<uint8_t>& data) {
        // Every frame repeats both ports ahead of its data. The 3 MiB of the large test become
        // 2173 frames: 2172 full ones and a last one of 672 bytes. Each is answered by a 02 03
        // frame, which waits in the reader until someone asks for it.
        for (size_t offset = 0; offset < data.size(); offset += kMaxWrite) {
            const size_t count = std::min(kMaxWrite, data.size() - offset);
            Bytes payload;
            payload.u16(clientPort).u16(kFileServerPort);
            payload.raw(std::vector<uint8_t>(data.begin() + offset, data.begin() + offset + count));
            ASSERT_TRUE(wifi().write(wifiRequest(0x02, 0x03, payload)));
        }
    }

    // Members are destroyed in reverse order, so the reader goes before the server, and both go
    // before the fixture base whose wifi() connection the reader refers to.
    std::unique_ptr<LoopbackServer> server_;
    std::unique_ptr<FrameReader> reader_;
};

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST_F(TunnelTest, EchoedBytesComeBackAndCloseIsAnsweredWithThePorts) {
    startWith(LoopbackServer::echo);
    const uint16_t clientPort = openFileServer();
    EXPECT_NE(clientPort, 0);

    write(clientPort, bytesOf("hello receiver"));
    const DeviceFrame written = *reader_->next(0x02, 0x03);
    // Success is one result byte and the two ports; the same layout comes back for a close below.
    EXPECT_EQ(written.length, 5u);
    EXPECT_EQ(written.result(), 0);
    EXPECT_EQ(reader_->waitForBytes(clientPort, 14), bytesOf("hello receiver"));

    const DeviceFrame closed = request(0x02, 0x02, Bytes().u16(clientPort).u16(kFileServerPort));
    EXPECT_EQ(closed.length, 5u);
    EXPECT_EQ(closed.result(), 0);
    EXPECT_EQ(closed.u16At(1), clientPort);
    EXPECT_EQ(closed.u16At(3), kFileServerPort);
    // The echo handler returns once its recv sees the end of the connection, so this shows that
    // the close reached the real socket and not just the dongle's own table.
    EXPECT_TRUE(server_->waitForEnded(1, std::chrono::seconds(5)));

    // The connection is already gone, so a second close is an error. Error answers have four more
    // bytes between the result and the ports, which moves the ports from 1 and 3 to 5 and 7.
    const DeviceFrame again = request(0x02, 0x02, Bytes().u16(clientPort).u16(kFileServerPort));
    EXPECT_EQ(again.length, 9u);
    EXPECT_EQ(again.result(), 1);
    EXPECT_EQ(again.u16At(5), clientPort);
    EXPECT_EQ(again.u16At(7), kFileServerPort);
    EXPECT_EQ(firmware_->wifi()->openConnections(), 0u);
}

TEST_F(TunnelTest, HttpAnswerArrivesWholeBeforeTheRemoteClose) {
    const std::string body(50000, 'z');
    startWith(LoopbackServer::http(body));
    const uint16_t clientPort = openFileServer();
    write(clientPort, bytesOf("GET /zra.zip HTTP/1.1\r\nHost: 192.168.43.1:8080\r\n\r\n"));
    EXPECT_EQ(reader_->next(0x02, 0x03)->result(), 0);

    ASSERT_TRUE(reader_->waitForRemoteClose(clientPort));
    // A count of 0 does not wait but returns what is there. As the remote close has been seen, the
    // whole answer must have arrived by now, and a longer wait here would hide data that came too
    // late.
    const std::vector<uint8_t> received = reader_->waitForBytes(clientPort, 0);
    const std::string answer(received.begin(), received.end());
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answer.ends_with("\r\n\r\n" + body));
    EXPECT_EQ(reader_->dataAfterClose(), 0u);

    // After the remote close the client port no longer takes data: the write gets the 9-byte error
    // answer, not the 5-byte success.
    const DeviceFrame late = request(0x02, 0x03, Bytes().u16(clientPort).u16(8080).text("x"));
    EXPECT_EQ(late.length, 9u);
    EXPECT_EQ(late.result(), 1);
}

TEST_F(TunnelTest, MegabytesGoBothWaysIntactAndInOrder) {
    startWith(LoopbackServer::echo);
    const uint16_t clientPort = openFileServer();
    std::vector<uint8_t> data(3 * 1024 * 1024);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = kestro::test::patternByte(i);
    }
    // All frames are written before anything is compared, while the echo already flows back. This
    // works because the reader takes frames on its own thread; without it, unread reports could
    // fill the socket and stall both directions.
    write(clientPort, data);
    EXPECT_EQ(reader_->waitForBytes(clientPort, data.size(), std::chrono::seconds(30)), data);
}

TEST_F(TunnelTest, TwoConnectionsToOnePortGetTheirOwnClientPortsAndData) {
    startWith(LoopbackServer::echo);
    const uint16_t first = openFileServer();
    const uint16_t second = openFileServer();
    ASSERT_NE(first, second);
    // Written in the opposite order to the opening and with different texts, so bytes credited to
    // the wrong client port show up.
    write(second, bytesOf("second"));
    write(first, bytesOf("first"));
    EXPECT_EQ(reader_->waitForBytes(first, 5), bytesOf("first"));
    EXPECT_EQ(reader_->waitForBytes(second, 6), bytesOf("second"));
}

TEST_F(TunnelTest, MappingGivenToTheDongleLeadsWhereTheMachineHasNone) {
    LoopbackServer server(LoopbackServer::http("ok"));
    kd::DongleSetup setup = joinedToMeetingRoom();
    // startWith maps just port 8080 on the machine, so 20121 can be reached only through this
    // entry. The answer must name 20121, the port asked for, and not the loopback port behind it.
    setup.receivers = {{"192.168.43.1", 20121, server.port()}};
    startWith(LoopbackServer::echo, setup);
    const DeviceFrame opened = open(20121);
    EXPECT_EQ(opened.result(), 0);
    EXPECT_EQ(opened.u16At(4), 20121);
}

TEST_F(TunnelTest, CloseAllEndsEveryConnectionWithoutRemoteCloseFrames) {
    startWith(LoopbackServer::echo);
    const uint16_t first = openFileServer();
    const uint16_t second = openFileServer();
    const DeviceFrame closed = request(0x02, 0x04);
    EXPECT_EQ(closed.length, 1u);
    EXPECT_EQ(closed.result(), 0);
    EXPECT_TRUE(server_->waitForEnded(2, std::chrono::seconds(5)));
    EXPECT_EQ(firmware_->wifi()->openConnections(), 0u);
    // Serves as a fence: frames arrive in order, so once this request is answered, a remote close
    // sent before it would have been read already. That makes the two waits of 0ms below
    // conclusive.
    request(0x10, 0x02);
    EXPECT_FALSE(reader_->waitForRemoteClose(first, std::chrono::milliseconds(0)));
    EXPECT_FALSE(reader_->waitForRemoteClose(second, std::chrono::milliseconds(0)));
}

TEST_F(TunnelTest, LeavingTheNetworkEndsConnectionsWithRemoteCloseThenLeftFrame) {
    startWith(LoopbackServer::echo);
    const uint16_t clientPort = openFileServer();
    // Dropping the link must end the connection on both sides: the host is told by a remote close
    // frame, and the server sees its socket end.
    firmware_->wifi()->dropLink();
    EXPECT_TRUE(reader_->waitForRemoteClose(clientPort));
    EXPECT_TRUE(reader_->next(0x01, 0x80));
    EXPECT_TRUE(server_->waitForEnded(1, std::chrono::seconds(5)));
    EXPECT_EQ(open(kFileServerPort).result(), 1) << "no tunnel without a network";

    firmware_->wifi()->restoreLink();
    // The frame tells that the network is back; opening before it arrives could still be refused.
    EXPECT_TRUE(reader_->next(0x01, 0x81));
    EXPECT_EQ(open(kFileServerPort).result(), 0);
}

TEST_F(TunnelTest, UnplugEndsTheConnectionsAtTheFarEnd) {
    startWith(LoopbackServer::echo);
    openFileServer();
    // With the interface gone no close frame can tell the host, so the reader reports the unplug
    // itself and the server's count shows that the TCP connection was not left open.
    firmware_->unplug();
    EXPECT_TRUE(reader_->waitForUnplug());
    EXPECT_TRUE(server_->waitForEnded(1, std::chrono::seconds(5)));
}

struct RefusedOpenCase {
    const char* name;
    bool joined;
    uint16_t serverPort;
    bool serverListening;
};

class RefusedOpenTest : public TunnelTest, public ::testing::WithParamInterface<RefusedOpenCase> {};

TEST_P(RefusedOpenTest, IsAnsweredWithErrorCodeAndServerPort) {
    const RefusedOpenCase& c = GetParam();
    kd::DongleSetup setup = joinedToMeetingRoom();
    setup.wifi.joinAtPowerOn = c.joined;
    startWith(LoopbackServer::echo, setup);
    // Destroying the server frees its port but leaves the machine's mapping in place, so the
    // dongle still finds a target and the connection attempt itself fails.
    if (!c.serverListening) {
        server_.reset();
    }
    const DeviceFrame refused = open(c.serverPort);
    // A refusal has 7 bytes: the result, a four-byte error code that must not be 0, and the server
    // port at 5. No client port is given, as no connection exists.
    EXPECT_EQ(refused.length, 7u);
    EXPECT_EQ(refused.result(), 1);
    EXPECT_NE(refused.u32At(1), 0u);
    EXPECT_EQ(refused.u16At(5), c.serverPort);
    EXPECT_EQ(firmware_->wifi()->openConnections(), 0u);
}

// The cases fail at successive stages: no network at all, a network but no mapping for 9999, and a
// mapping whose server is gone.
INSTANTIATE_TEST_SUITE_P(Opens, RefusedOpenTest,
                         ::testing::Values(RefusedOpenCase{"NotJoined", false, 8080, true},
                                           RefusedOpenCase{"PortNotMapped", true, 9999, true},
                                           RefusedOpenCase{"NobodyListens", true, 8080, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TunnelTest, ReceiverWithoutMappingIsUnreachable) {
    startWith(LoopbackServer::echo);
    // The four payload bytes name a receiver for which startWith made no mapping. The same port
    // 8080 that opens in the other tests is now refused, so the lookup depends on the receiver's
    // address as well as on the port.
    ASSERT_EQ(request(0x01, 0x0A, {10, 9, 8, 7}).result(), 0);
    const DeviceFrame refused = open(kFileServerPort);
    EXPECT_EQ(refused.result(), 1);
    EXPECT_EQ(refused.length, 7u);
}

}  // namespace
