// Scripted misbehaviour of the Wi-Fi module: refused, dropped, broken, delayed, held and missing
// answers, silence, and unplugs in the middle of transfers.
#include <string>

#include <gtest/gtest.h>
#include <sys/socket.h>

#include "firmware_fixture.h"
#include "frame_reader.h"
#include "loopback_server.h"

namespace kd = kestro::dongle;
using kestro::test::Bytes;
using kestro::test::DeviceFrame;
using kestro::test::FirmwareFixture;
using kestro::test::wifiRequest;
using Action = kd::ReplyRule::Action;
using namespace std::chrono_literals;

namespace {

kd::DongleSetup joinedToMeetingRoom() {
    kd::DongleSetup setup;
    setup.wifi.accessPoint = kestro::test::meetingRoom();
    return setup;
}

Bytes labSettings() {
    Bytes block;
    // The fixed part is 25 bytes: three single bytes, four address bytes, two zeros and sixteen
    // more zeros. The network name follows it directly.
    block.u8(3).u8(0).u8(0).raw({10, 0, 0, 1}).u8(0).u8(0).raw(std::vector<uint8_t>(16, 0));
    return block.text("Lab");
}

// One request and the exact shape of its refusal. The length is the one the frame declares,
// counting the result byte and whatever follows it.
struct RefusalCase {
    const char* name;
    uint8_t family;
    uint8_t function;
    Bytes payload;
    uint8_t result;
    uint32_t length;
    std::vector<uint8_t> echoed;  // what the failure answer repeats after the error code
};

class RefusalTest : public FirmwareFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AnswersTheFailureFormWithTheScriptedResult) {
    start(joinedToMeetingRoom());
    const RefusalCase& c = GetParam();
    // Asked before the rule is set, to have a normal answer to compare with once the rule is used
    // up. This needs requests that give the same answer when repeated.
    const DeviceFrame usual = ask(c.family, c.function, c.payload);
    firmware_->wifi()->script(c.family, c.function,
                              {.action = Action::Refuse, .result = c.result, .times = 1});
    const DeviceFrame refused = ask(c.family, c.function, c.payload);
    EXPECT_EQ(refused.family, c.family);
    EXPECT_EQ(refused.function, c.function);
    EXPECT_EQ(refused.length, c.length);
    EXPECT_EQ(refused.result(), c.result);
    if (!c.echoed.empty()) {
        // The echo starts at offset 5, behind the result byte and the four bytes of error code.
        EXPECT_EQ(std::vector<uint8_t>(refused.payload.begin() + 5, refused.payload.end()),
                  c.echoed);
    }
    EXPECT_EQ(ask(c.family, c.function, c.payload).payload, usual.payload)
        << "the rule applied once";
}

// Version and Join refuse with the result byte alone, length 1. The others add the error code and
// an echo: the 15 letters of WIFI_PROTECTION give 20, TunnelClose repeats both ports for 5 + 4 =
// 9, and SaveGeneralData repeats only the "A" of "Ax", giving 6.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusalTest,
    ::testing::Values(RefusalCase{"Version", 0x10, 0x02, {}, 1, 1, {}},
                      RefusalCase{"Join", 0x01, 0x02, {}, 1, 1, {}},
                      RefusalCase{"GeneralData", 0x10, 0x11, Bytes().text("WIFI_PROTECTION"), 2,
                                  5 + 15, Bytes().text("WIFI_PROTECTION").data()},
                      RefusalCase{"SaveGeneralData", 0x10, 0x10, Bytes().u8(1).u16(1).text("Ax"), 1,
                                  5 + 1, Bytes().text("A").data()},
                      RefusalCase{"TunnelClose", 0x02, 0x02, Bytes().u16(49152).u16(8080), 1, 9,
                                  Bytes().u16(49152).u16(8080).data()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareFixture, RefusedRequestIsNotCarriedOut) {
    start();
    firmware_->wifi()->script(0x01, 0x05, {.action = Action::Refuse});
    EXPECT_EQ(ask(0x01, 0x05, labSettings()).result(), 1);
    // The fixture started without an access point, so any value here would have come from the
    // refused request.
    EXPECT_EQ(firmware_->wifi()->accessPoint(), std::nullopt);
}

TEST_F(FirmwareFixture, DroppedAnswerLeavesTheRequestCarriedOut) {
    start();
    firmware_->wifi()->script(0x01, 0x05, {.action = Action::Drop});
    ASSERT_TRUE(wifi().write(wifiRequest(0x01, 0x05, labSettings())));
    // The version request sent inside this check does two jobs: its answer coming first proves
    // that the settings request got none, and it shows the module is past that request before its
    // state is read.
    EXPECT_TRUE(nothingElseBefore());
    ASSERT_TRUE(firmware_->wifi()->accessPoint());
    EXPECT_EQ(firmware_->wifi()->accessPoint()->ssid, "Lab");
}

TEST_F(FirmwareFixture, MalformedAnswerClaimsOneByteMoreThanItCarries) {
    start(joinedToMeetingRoom());
    firmware_->wifi()->script(0x01, 0x06, {.action = Action::Malformed});
    const DeviceFrame settings = ask(0x01, 0x06);
    // The true answer is 43 bytes: 26 fixed ones including the result, 11 for "MeetingRoom" and 6
    // for "secret". The frame claims 44, so the last payload byte read is a zero from behind the
    // password.
    EXPECT_EQ(settings.length, 26u + 11 + 6 + 1);
    EXPECT_EQ(settings.result(), 0);
    EXPECT_EQ(settings.payload.back(), 0);
}

TEST_F(FirmwareFixture, OversizeAnswerClaimsMoreThanAFrameHolds) {
    start();
    firmware_->wifi()->script(0x10, 0x01, {.action = Action::Oversize});
    const DeviceFrame name = ask(0x10, 0x01);
    EXPECT_TRUE(name.deviceMagic);
    // A 2048-byte report less its 8-byte header leaves room for 2040 payload bytes, so 2041 is the
    // smallest length that cannot fit.
    EXPECT_EQ(name.length, 2041u);
    EXPECT_EQ(name.reportSize, 2048u);
}

TEST_F(FirmwareFixture, DelayedAnswerComesAfterLaterAnswers) {
    start();
    // No action is given, so the answer keeps its normal content and result 0 and is only late.
    firmware_->wifi()->script(0x10, 0x01, {.delay = 2s});
    ASSERT_TRUE(wifi().write(wifiRequest(0x10, 0x01)));
    ASSERT_TRUE(wifi().write(wifiRequest(0x10, 0x03)));
    EXPECT_EQ(next().function, 0x03);
    const DeviceFrame late = next();
    EXPECT_EQ(late.function, 0x01);
    EXPECT_EQ(late.result(), 0);
}

TEST_F(FirmwareFixture, HeldAnswersWaitForTheReleaseAndLaterOnesDoNot) {
    start();
    firmware_->wifi()->script(0x10, 0x01, {.action = Action::Hold});
    ASSERT_TRUE(wifi().write(wifiRequest(0x10, 0x01)));
    ASSERT_TRUE(wifi().write(wifiRequest(0x10, 0x01)));
    // Both requests must have reached the module before the release, or the second might not be
    // among the held answers.
    ASSERT_TRUE(firmware_->wifi()->waitForRequests(0x10, 0x01, 2, 10s));
    // A different request is answered at once, which shows that held answers do not block the ones
    // behind them.
    EXPECT_EQ(ask(0x10, 0x03).function, 0x03);
    firmware_->wifi()->releaseHeldAnswers();
    EXPECT_EQ(next().function, 0x01);
    EXPECT_EQ(next().function, 0x01);
    EXPECT_EQ(ask(0x10, 0x01).function, 0x01);
}

TEST_F(FirmwareFixture, RuleSkipsSomeRequestsAndAppliesToTheNext) {
    start();
    firmware_->wifi()->script(0x10, 0x02, {.action = Action::Refuse, .skip = 1, .times = 2});
    std::vector<uint8_t> results;
    for (int i = 0; i < 4; ++i) {
        results.push_back(ask(0x10, 0x02).result());
    }
    // One request is skipped, the next two are refused, and the fourth finds the rule used up.
    EXPECT_EQ(results, (std::vector<uint8_t>{0, 1, 1, 0}));
}

TEST_F(FirmwareFixture, SilentModuleTakesRequestsWithoutAnswering) {
    start();
    firmware_->wifi()->setSilent(true);
    ASSERT_TRUE(wifi().write(wifiRequest(0x01, 0x01)));
    // Without this wait the module could be made to answer again before it had taken the request,
    // and the check would prove nothing about silence.
    ASSERT_TRUE(firmware_->wifi()->waitForRequests(0x01, 0x01, 1, 5s));
    EXPECT_FALSE(wifi().read(0ms));
    firmware_->wifi()->setSilent(false);
    EXPECT_EQ(ask(0x01, 0x01).function, 0x01);
}

TEST_F(FirmwareFixture, UnplugInTheMiddleOfAFirmwareImageKeepsTheOldFirmware) {
    kd::DongleSetup setup;
    setup.wifi.version = {1, 0, 2, 8};
    start(setup);
    // The first chunk passes and the second one pulls the plug.
    firmware_->wifi()->script(0xFE, 0xF7, {.action = Action::Unplug, .skip = 1, .times = 1});
    for (uint16_t index = 1; index <= 2; ++index) {
        Bytes chunk;
        // Indexes start at 1 and the announced total is three chunks, 6096 bytes, of which only
        // two are ever sent. Eight bytes of chunk header, 2032 of data and the 8-byte frame header
        // fill a report exactly.
        chunk.u16(index).u32(3 * 2032).u16(0).raw(std::vector<uint8_t>(2032, 0x5A));
        ASSERT_TRUE(wifi().write(wifiRequest(0xFE, 0xF7, chunk, 2032)));
    }
    // This is the first read since the chunks were written, so it also shows that no answer to the
    // first chunk came before the unplug.
    EXPECT_EQ(wifi().read(), std::vector<uint8_t>{}) << "the interface went away";
    ASSERT_TRUE(firmware_->waitUntilPlugged(false, 5s));
    firmware_->plug();
    // The old connection ended with the unplug, so a new one is needed before anything can be
    // asked.
    ASSERT_NO_FATAL_FAILURE(reconnectWifi());
    EXPECT_EQ(ask(0x10, 0x02).payload, (std::vector<uint8_t>{0, 1, 0, 2, 8}));
    EXPECT_TRUE(firmware_->wifi()->lastFirmwareImage().empty());
}

TEST_F(FirmwareFixture, UnplugInTheMiddleOfATunnelDownload) {
    constexpr size_t kSent = 64 * 1024;
    // Sends part of a file and then waits for the dongle to go away.
    kestro::test::LoopbackServer server([](int socket) {
        kestro::test::LoopbackServer::source(kSent)(socket);
        char byte;
        // Blocks until the dongle's end of the connection is gone, so the handler cannot return
        // early and close the tunnel from the server's side.
        while (::recv(socket, &byte, 1, 0) > 0) {
        }
    });
    // Has to come before start(), which saves the machine description that the firmware is built
    // on.
    machine_.builder().receiver("192.168.43.1", 8080, server.port());
    start(joinedToMeetingRoom());
    firmware_->wifi()->unplugAfterTunnelBytes(kSent / 2);
    kestro::test::FrameReader reader(wifi());
    ASSERT_TRUE(wifi().write(wifiRequest(0x02, 0x01, Bytes().u16(8080).u8(1).u16(5000))));
    const std::optional<DeviceFrame> opened = reader.next(0x02, 0x01);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->result(), 0);
    EXPECT_TRUE(reader.waitForUnplug());
    // Asks for zero bytes and so returns at once with what has arrived. That is complete, because
    // the reader stores every earlier frame before it reports the unplug.
    EXPECT_GE(reader.waitForBytes(opened->u16At(2), 0).size(), kSent / 2);
    // The tunnel ended with the device, so no close frame may have been sent for it.
    EXPECT_FALSE(reader.waitForRemoteClose(opened->u16At(2), 0ms));
    EXPECT_TRUE(server.waitForEnded(1, 5s));
}

TEST_F(FirmwareFixture, AnyBytesCanBeSentAsAnUnsolicitedFrame) {
    start();
    // Two magic bytes, a four-byte length of 1, family 0x01, function 0x81 and one payload byte.
    // These nine bytes still reach the host as a full 2048-byte report.
    const std::vector<uint8_t> joinedWithLength = {0x96, 0x69, 0, 0, 0, 1, 0x01, 0x81, 0x00};
    firmware_->wifi()->sendFrame(joinedWithLength);
    const DeviceFrame frame = next();
    EXPECT_EQ(frame.function, 0x81);
    EXPECT_EQ(frame.length, 1u);
    EXPECT_EQ(frame.reportSize, 2048u);
}

// A repeated unasked frame keeps coming, starts again after a restart, and stops on request.
TEST_F(FirmwareFixture, UnaskedFrameIsRepeatedWhilePluggedIn) {
    start();
    const std::vector<uint8_t> linkDown = {0x96, 0x69, 0, 0, 0, 1, 0x01, 0x80, 0x00};
    firmware_->wifi()->repeatUnasked(linkDown, std::chrono::milliseconds(100));
    for (int count = 0; count < 3; ++count) {
        EXPECT_EQ(next().function, 0x80);
    }
    firmware_->unplug();
    firmware_->plug();
    ASSERT_NO_FATAL_FAILURE(reconnectWifi());
    // The repetition was not asked for again after the restart, so this frame shows that it
    // resumed by itself.
    EXPECT_EQ(next().function, 0x80);
    // Stopped, it stays stopped across a restart (which also drops frames already on their way).
    firmware_->wifi()->repeatUnasked({}, std::chrono::milliseconds(100));
    firmware_->unplug();
    firmware_->plug();
    ASSERT_NO_FATAL_FAILURE(reconnectWifi());
    EXPECT_TRUE(nothingElseBefore());
}

}  // namespace
