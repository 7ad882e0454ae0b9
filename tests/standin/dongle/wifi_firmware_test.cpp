// The Wi-Fi module of the dongle stand-in as a host sees it through the raw interface: requests
// built by hand, answers read byte by byte.
#include <string>

#include <gtest/gtest.h>

#include "firmware_fixture.h"

namespace kd = kestro::dongle;
namespace km = kestro::machine;
using kestro::test::Bytes;
using kestro::test::DeviceFrame;
using kestro::test::FirmwareFixture;
using kestro::test::meetingRoom;

namespace {

// The access-point block of 01 05 and 01 07.
Bytes accessPointBlock(const std::string& ssid, const std::string& password,
                       const std::string& name, std::vector<uint8_t> address, uint8_t security,
                       uint8_t mode8021x) {
    // The fixed part is 25 bytes: three lengths, four address bytes, security, mode and 16 zero
    // bytes. The texts follow without separators, so only the lengths tell where each one ends.
    // "Lab", "pw" and an empty name make 25 + 3 + 2 = 30 bytes. Each length is a single byte, so
    // texts must stay within 255 characters.
    Bytes block;
    block.u8(static_cast<uint8_t>(ssid.size()))
        .u8(static_cast<uint8_t>(password.size()))
        .u8(static_cast<uint8_t>(name.size()))
        .raw(address)
        .u8(security)
        .u8(mode8021x)
        .raw(std::vector<uint8_t>(16, 0))
        .text(ssid)
        .text(password)
        .text(name);
    return block;
}

// `from` counts from the result byte, which is payload byte 0. A range that leaves the payload
// gives a marker text instead of reading past the end, so a short answer shows up as a failed
// comparison.
std::string textOf(const DeviceFrame& frame, size_t from, size_t count) {
    if (from + count > frame.payload.size()) {
        return "<beyond the payload>";
    }
    return std::string(frame.payload.begin() + from, frame.payload.begin() + from + count);
}

// With these settings stored, the dongle is already in MeetingRoom once it has started. The two
// scan entries have SSIDs of different lengths, five and three, so a reader that assumed a fixed
// entry size would not get through the list.
kd::DongleSetup joinedToMeetingRoom() {
    kd::DongleSetup setup;
    setup.wifi.accessPoint = meetingRoom();
    setup.wifi.scanList = {{70, 3, "RXB_1"}, {40, 0, "Lab"}};
    return setup;
}

// --- identity ---------------------------------------------------------------------------------

struct IdentityCase {
    km::Shape shape;
    std::string moduleName;
};

// Each shape starts a dongle of its own, and the three identity requests then go to that same
// dongle.
class IdentityTest : public FirmwareFixture, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityTest, ModuleNameFollowsTheDeviceAndVersionAndMacHaveTheirLengths) {
    kd::DongleSetup setup;
    // Four different numbers, so that bytes in the wrong order cannot pass for the right version.
    setup.wifi.version = {2, 1, 0, 9};
    start(GetParam().shape, setup);

    const DeviceFrame name = ask(0x10, 0x01);
    EXPECT_EQ(name.result(), 0);
    // The length of an answer counts the result byte too: "VX10" gives 1 + 4 = 5.
    EXPECT_EQ(name.length, 1 + GetParam().moduleName.size());
    EXPECT_EQ(textOf(name, 1, name.length - 1), GetParam().moduleName);

    const DeviceFrame version = ask(0x10, 0x02);
    EXPECT_EQ(version.length, 5u);
    EXPECT_EQ(version.payload, (std::vector<uint8_t>{0, 2, 1, 0, 9}));

    const DeviceFrame mac = ask(0x10, 0x03);
    EXPECT_EQ(mac.length, 7u);
    EXPECT_EQ(mac.result(), 0);
    // The address itself is left open. It only has to be something other than six zero bytes.
    EXPECT_NE(std::vector<uint8_t>(mac.payload.begin() + 1, mac.payload.end()),
              std::vector<uint8_t>(6, 0));
}

INSTANTIATE_TEST_SUITE_P(Shapes, IdentityTest,
                         ::testing::Values(IdentityCase{km::Shape::KestroWwVx10, "VX10"},
                                           IdentityCase{km::Shape::KestroOneVx15, "VX15"},
                                           IdentityCase{km::Shape::KestroLaVx20, "VX20"},
                                           IdentityCase{km::Shape::KestroOneVx25, "VX25"}));

// --- every request with an answer -------------------------------------------------------------

struct AnswerCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other rows.
    const char* name;
    uint8_t family;
    uint8_t function;
    Bytes payload;
    uint32_t length;  // of the answer
};

class AnswerTest : public FirmwareFixture, public ::testing::WithParamInterface<AnswerCase> {};

// Writes and reads the raw reports, so that the size of the report and the device's magic are
// checked along with the decoded frame.
TEST_P(AnswerTest, OneFrameOfTheSameFamilyAndFunctionWithResultZero) {
    start(joinedToMeetingRoom());
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(wifi().write(kestro::test::wifiRequest(c.family, c.function, c.payload)));
    const std::optional<std::vector<uint8_t>> report = wifi().read();
    ASSERT_TRUE(report);
    // The report has its full size however short the answer is; the length field alone tells how
    // much of it counts.
    EXPECT_EQ(report->size(), 2048u);
    const DeviceFrame frame = kestro::test::readDeviceFrame(*report);
    EXPECT_TRUE(frame.deviceMagic);
    EXPECT_EQ(frame.family, c.family);
    EXPECT_EQ(frame.function, c.function);
    EXPECT_EQ(frame.length, c.length);
    EXPECT_EQ(frame.result(), 0);
    // This holds for Join as well, because the dongle is already in the network it is told to
    // join. Storing settings, for good or for the runtime, sends no further frame either: neither
    // leaves the current network by itself.
    EXPECT_TRUE(nothingElseBefore()) << "exactly one frame answers a request";
}

// The lengths are written as sums of their parts. Settings are the result byte and the 25 fixed
// bytes, then 11 for "MeetingRoom" and 6 for the other texts, 43 in all. The scan list is the
// result byte, then three bytes and the SSID for each entry: 1 + (3 + 5) + (3 + 3) = 15. Saving
// general data answers with the result and the item's name, 1 + 1 for "A".
INSTANTIATE_TEST_SUITE_P(
    Catalogue, AnswerTest,
    ::testing::Values(
        AnswerCase{"ConnectionState", 0x01, 0x01, {}, 2}, AnswerCase{"Join", 0x01, 0x02, {}, 1},
        AnswerCase{"OwnAddress", 0x01, 0x04, {}, 5},
        AnswerCase{"StoreSettings", 0x01, 0x05,
                   accessPointBlock("Lab", "pw", "", {10, 0, 0, 1}, 3, 0), 1},
        AnswerCase{"Settings", 0x01, 0x06, {}, 26 + 11 + 6},
        AnswerCase{"RuntimeSettings", 0x01, 0x07,
                   accessPointBlock("Lab", "", "", {10, 0, 0, 1}, 0, 0), 1},
        AnswerCase{"CurrentSsid", 0x01, 0x08, {}, 1 + 11},
        AnswerCase{"ScanList", 0x01, 0x09, {}, 1 + 3 + 5 + 3 + 3},
        AnswerCase{"ReceiverAddress", 0x01, 0x0A, {10, 0, 0, 2}, 1},
        AnswerCase{"CloseAllTunnels", 0x02, 0x04, {}, 1},
        AnswerCase{"ModuleName", 0x10, 0x01, {}, 5}, AnswerCase{"Version", 0x10, 0x02, {}, 5},
        AnswerCase{"Mac", 0x10, 0x03, {}, 7},
        AnswerCase{"SaveGeneralData", 0x10, 0x10, Bytes().u8(1).u16(1).text("A").text("x"), 2},
        AnswerCase{"DebugOff", 0xFE, 0xF6, {0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- settings ---------------------------------------------------------------------------------

TEST_F(FirmwareFixture, StoredSettingsComeBackInTheSettingsLayout) {
    start();
    const DeviceFrame stored =
        ask(0x01, 0x05, accessPointBlock("Lab", "pw", "bob", {192, 168, 43, 1}, 7, 2));
    ASSERT_EQ(stored.result(), 0);

    const DeviceFrame settings = ask(0x01, 0x06);
    // The result byte comes before the 25 fixed bytes, so the texts start at byte 26: 26 + 3 + 2 +
    // 3 = 34.
    ASSERT_EQ(settings.length, 26u + 3 + 2 + 3);
    // Apart from the leading result byte this is the block as it was sent. The lengths are at
    // bytes 1 to 3, the address at 4 to 7, security at 8, the mode at 9 and the zero bytes at 10
    // to 25. Other tests rely on these offsets.
    Bytes expected;
    expected.u8(0).u8(3).u8(2).u8(3).raw({192, 168, 43, 1}).u8(7).u8(2);
    expected.raw(std::vector<uint8_t>(16, 0)).text("Labpwbob");
    EXPECT_EQ(settings.payload, expected.data());
}

struct RefusedBlockCase {
    const char* name;
    Bytes payload;
    // A value goes into the length field of the request, so that it can disagree with the payload.
    // The rows without one are refused for what the block says, not for its size.
    std::optional<uint32_t> length;
};

class RefusedBlockTest : public FirmwareFixture,
                         public ::testing::WithParamInterface<RefusedBlockCase> {};

TEST_P(RefusedBlockTest, IsAnsweredWithFailureAndKeepsTheStoredSettings) {
    // Starts with settings already stored, since otherwise there would be nothing to show that a
    // refused block left them alone.
    start(joinedToMeetingRoom());
    const RefusedBlockCase& c = GetParam();
    ASSERT_TRUE(wifi().write(kestro::test::wifiRequest(0x01, 0x05, c.payload, c.length)));
    const DeviceFrame answer = next();
    EXPECT_EQ(answer.function, 0x05);
    EXPECT_EQ(answer.length, 1u);
    EXPECT_EQ(answer.result(), 1);
    const DeviceFrame settings = ask(0x01, 0x06);
    // Byte 26 is where the SSID starts, after the result byte and the 25 fixed bytes.
    EXPECT_EQ(textOf(settings, 26, 11), "MeetingRoom");
}

// The block for "Lab" and "pw" is 30 bytes long, so the first two rows claim 29 and 31: the length
// has to match exactly, not merely suffice. In the other two rows the lengths agree, and only the
// empty SSID or the leading zero of the address is wrong.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RefusedBlockTest,
    ::testing::Values(
        RefusedBlockCase{"LengthOneShort", accessPointBlock("Lab", "pw", "", {10, 0, 0, 1}, 3, 0),
                         25 + 3 + 2 - 1},
        RefusedBlockCase{"LengthOneLong", accessPointBlock("Lab", "pw", "", {10, 0, 0, 1}, 3, 0),
                         25 + 3 + 2 + 1},
        RefusedBlockCase{"EmptySsid", accessPointBlock("", "pw", "", {10, 0, 0, 1}, 3, 0),
                         std::nullopt},
        RefusedBlockCase{"AddressStartsWithZero",
                         accessPointBlock("Lab", "", "", {0, 10, 0, 1}, 0, 0), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareFixture, ReceiverAddressReplacesTheAddressOfTheStoredSettings) {
    start(joinedToMeetingRoom());
    EXPECT_EQ(ask(0x01, 0x0A, {10, 1, 2, 3}).result(), 0);
    // Byte 4 is the first byte of the address, after the result and the three text lengths.
    EXPECT_EQ(ask(0x01, 0x06).payload.at(4), 10);
    EXPECT_EQ(firmware_->wifi()->receiverAddress(), (kd::Ipv4Address{10, 1, 2, 3}));

    // An address that starts with zero and one of only three bytes are both refused. The last
    // accepted address has to survive both attempts.
    EXPECT_EQ(ask(0x01, 0x0A, {0, 1, 2, 3}).result(), 1);
    EXPECT_EQ(ask(0x01, 0x0A, {10, 1, 2}).result(), 1);
    EXPECT_EQ(firmware_->wifi()->receiverAddress(), (kd::Ipv4Address{10, 1, 2, 3}));
}

TEST_F(FirmwareFixture, ScanListEntriesAreStrengthSecurityLengthAndSsid) {
    start(joinedToMeetingRoom());
    Bytes expected;
    expected.u8(0).u8(70).u8(3).u8(5).text("RXB_1").u8(40).u8(0).u8(3).text("Lab");
    EXPECT_EQ(ask(0x01, 0x09).payload, expected.data());

    // A list without entries is still a success, and the answer shrinks to the result byte.
    firmware_->wifi()->setScanList({});
    const DeviceFrame empty = ask(0x01, 0x09);
    EXPECT_EQ(empty.length, 1u);
    EXPECT_EQ(empty.result(), 0);
}

// --- connection -------------------------------------------------------------------------------

TEST_F(FirmwareFixture, JoinsWithStoredSettingsAndTellsJoiningAndLeaving) {
    kd::DongleSetup setup;
    // A network is in the scan list, but no settings are stored, so the dongle starts outside any
    // network and the first join has nothing to work with.
    setup.wifi.scanList = {{70, 3, "MeetingRoom"}};
    start(setup);
    // The second byte is the state. These tests see 0 when not joined, 1 when joined and 2 while
    // still connecting.
    EXPECT_EQ(ask(0x01, 0x01).payload, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(ask(0x01, 0x02).result(), 1) << "no settings to join with";
    EXPECT_EQ(ask(0x01, 0x08).result(), 1);

    ASSERT_EQ(
        ask(0x01, 0x05, accessPointBlock("MeetingRoom", "secret", "", {192, 168, 43, 1}, 3, 0))
            .result(),
        0);
    // The answer only says that the join was accepted. The frame that tells of the joining comes
    // separately after it, and `next()` takes it before the following request.
    EXPECT_EQ(ask(0x01, 0x02).result(), 0);
    const DeviceFrame joined = next();
    EXPECT_EQ(joined.family, 0x01);
    EXPECT_EQ(joined.function, 0x81);
    // A frame the module sends of its own accord carries no payload, not even a result byte,
    // unlike an answer.
    EXPECT_EQ(joined.length, 0u);
    EXPECT_EQ(ask(0x01, 0x01).payload, (std::vector<uint8_t>{0, 1}));
    const DeviceFrame ssid = ask(0x01, 0x08);
    EXPECT_EQ(textOf(ssid, 1, ssid.length - 1), "MeetingRoom");
    EXPECT_EQ(ask(0x01, 0x04).payload, (std::vector<uint8_t>{0, 192, 168, 43, 100}));

    EXPECT_EQ(ask(0x01, 0x03).result(), 0);
    // Leaving follows the same pattern as joining: first the answer, then a frame of its own, here
    // with function 0x80.
    const DeviceFrame left = next();
    EXPECT_EQ(left.function, 0x80);
    EXPECT_EQ(left.length, 0u);
    EXPECT_EQ(ask(0x01, 0x01).payload, (std::vector<uint8_t>{0, 0}));
    // The own address goes with the connection, so asking for it now fails as it would before a
    // join.
    EXPECT_EQ(ask(0x01, 0x04).result(), 1);
}

TEST_F(FirmwareFixture, NewSettingsWhileJoinedMakeTheNextJoinChangeNetworks) {
    start(joinedToMeetingRoom());
    // The rest of the test means something only if the dongle is already joined, so this has to
    // hold first.
    ASSERT_EQ(ask(0x01, 0x01).payload, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(ask(0x01, 0x02).result(), 0);
    EXPECT_TRUE(nothingElseBefore()) << "joining the network it is in changes nothing";

    // Storing does not touch the running connection. Only the join that follows compares the
    // networks and moves.
    ask(0x01, 0x05, accessPointBlock("Lab", "", "", {10, 0, 0, 1}, 0, 0));
    EXPECT_EQ(ask(0x01, 0x02).result(), 0);
    // The old network is left before the new one is joined, so a host sees 0x80 first and 0x81
    // second.
    EXPECT_EQ(next().function, 0x80);
    EXPECT_EQ(next().function, 0x81);
    const DeviceFrame ssid = ask(0x01, 0x08);
    EXPECT_EQ(textOf(ssid, 1, ssid.length - 1), "Lab");
}

TEST_F(FirmwareFixture, JoinOutOfRangeStaysConnectingWithoutJoinedFrame) {
    kd::DongleSetup setup = joinedToMeetingRoom();
    // The dongle must not join by itself when it starts, so that the attempt seen below is the one
    // requested here.
    setup.wifi.joinAtPowerOn = false;
    setup.wifi.networkInRange = false;
    // An hour is far longer than the test looks, so the attempt is still under way when the state
    // is read.
    setup.wifi.joinTime = std::chrono::hours(1);
    start(setup);
    EXPECT_EQ(ask(0x01, 0x02).result(), 0);
    // An accepted join that finds no network reports 2, which is neither left nor joined.
    EXPECT_EQ(ask(0x01, 0x01).payload, (std::vector<uint8_t>{0, 2}));
    EXPECT_TRUE(nothingElseBefore());
}

TEST_F(FirmwareFixture, RuntimeSettingsAreUsedByTheNextJoinAndForgottenWhenUnplugged) {
    start(joinedToMeetingRoom());
    // Function 07 takes the same block as 05 but keeps it apart from the stored settings: the next
    // join uses it, while 06 goes on returning the stored ones.
    ask(0x01, 0x07, accessPointBlock("Lab", "", "", {10, 0, 0, 1}, 0, 0));
    ask(0x01, 0x02);
    EXPECT_EQ(next().function, 0x80);
    EXPECT_EQ(next().function, 0x81);
    DeviceFrame ssid = ask(0x01, 0x08);
    EXPECT_EQ(textOf(ssid, 1, ssid.length - 1), "Lab");
    EXPECT_EQ(textOf(ask(0x01, 0x06), 26, 11), "MeetingRoom") << "stored settings stay";

    // Losing power drops the runtime settings. After plugging in again, the dongle joins by itself
    // with what is stored, which is MeetingRoom.
    firmware_->unplug();
    firmware_->plug();
    // The connection opened before the unplugging is of no use afterwards. A fatal failure inside
    // the helper would only leave the helper, so this macro is needed to end the test as well.
    ASSERT_NO_FATAL_FAILURE(reconnectWifi());
    ssid = ask(0x01, 0x08);
    EXPECT_EQ(textOf(ssid, 1, ssid.length - 1), "MeetingRoom");
}

// --- general data -----------------------------------------------------------------------------

TEST_F(FirmwareFixture, GeneralDataItemIsStoredAndReturned) {
    start();
    // The lock switched off: name length 15, data length 1, name, "0" (length 19).
    const DeviceFrame saved =
        ask(0x10, 0x10, Bytes().u8(15).u16(1).text("WIFI_PROTECTION").text("0"));
    // The answer repeats the name but not the data: 1 + 15 = 16.
    EXPECT_EQ(saved.length, 16u);
    EXPECT_EQ(saved.result(), 0);
    EXPECT_EQ(textOf(saved, 1, 15), "WIFI_PROTECTION");

    const DeviceFrame item = ask(0x10, 0x11, Bytes().text("WIFI_PROTECTION"));
    // Four bytes come before the name: the result, the name length and two bytes of data length.
    // The data follows the name directly, 4 + 15 + 1 = 20 in all.
    EXPECT_EQ(item.length, 4u + 15 + 1);
    EXPECT_EQ(item.result(), 0);
    EXPECT_EQ(item.payload.at(1), 15);
    EXPECT_EQ(item.u16At(2), 1);
    EXPECT_EQ(textOf(item, 4, 16), "WIFI_PROTECTION0");

    // Saving under a name already in use replaces its data, even with data of another length. The
    // new data starts at byte 4 + 15 = 19.
    ask(0x10, 0x10, Bytes().u8(15).u16(7).text("WIFI_PROTECTION").text("1secret"));
    EXPECT_EQ(textOf(ask(0x10, 0x11, Bytes().text("WIFI_PROTECTION")), 19, 7), "1secret");
    EXPECT_EQ(firmware_->wifi()->generalData("WIFI_PROTECTION"),
              (std::vector<uint8_t>{'1', 's', 'e', 'c', 'r', 'e', 't'}));
}

TEST_F(FirmwareFixture, UnknownGeneralDataItemIsAnsweredWithErrorAndItsName) {
    start();
    const DeviceFrame item = ask(0x10, 0x11, Bytes().text("NOPE"));
    EXPECT_EQ(item.result(), 1);
    // A failed lookup has a layout of its own: the result, a four-byte error code and the name
    // asked for, 1 + 4 + 4 = 9. The code only has to differ from zero.
    EXPECT_EQ(item.length, 5u + 4);
    EXPECT_NE(item.u32At(1), 0u);
    EXPECT_EQ(textOf(item, 5, 4), "NOPE");
}

TEST_F(FirmwareFixture, GeneralDataWhoseLengthsDisagreeIsRefused) {
    start();
    // The lengths claim 15 + 5 = 20 bytes of name and data, but only 16 follow. The item is
    // refused as a whole, and the part that did arrive is not stored under its name.
    const DeviceFrame saved = ask(0x10, 0x10, Bytes().u8(15).u16(5).text("WIFI_PROTECTION0"));
    EXPECT_EQ(saved.result(), 1);
    EXPECT_FALSE(firmware_->wifi()->generalData("WIFI_PROTECTION"));
}

// --- frames the module does not take ----------------------------------------------------------

struct DroppedCase {
    const char* name;
    std::vector<uint8_t> report;
};

// Works on its own copy of the report, so calls can be nested to change several bytes. `index`
// must lie inside the report.
std::vector<uint8_t> withByte(std::vector<uint8_t> report, size_t index, uint8_t value) {
    report[index] = value;
    return report;
}

class DroppedRequestTest : public FirmwareFixture,
                           public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedRequestTest, GetsNoAnswer) {
    start();
    // The write itself succeeds even for the short report. A dropped request shows only in the
    // missing answer, which differs from a refused one that is answered with result 1.
    ASSERT_TRUE(wifi().write(GetParam().report));
    EXPECT_TRUE(nothingElseBefore());
}

// A 2048-byte report has 8 bytes of header, which leaves 2040 for the payload; 2041 is one too
// many. A firmware chunk spends 8 more on its index, file size and zero bytes, which leaves 2032,
// so 2033 is one too many there. The first row turns the host's magic, 69 96, into the device's,
// 96 69.
INSTANTIATE_TEST_SUITE_P(
    Reports, DroppedRequestTest,
    ::testing::Values(
        DroppedCase{"DeviceMagic",
                    withByte(withByte(kestro::test::wifiRequest(0x10, 0x01), 0, 0x96), 1, 0x69)},
        DroppedCase{"LengthBeyondFrame", kestro::test::wifiRequest(0x10, 0x01, {}, 2041)},
        DroppedCase{"ChunkLengthBeyondFrame", kestro::test::wifiRequest(0xFE, 0xF7, {}, 2033)},
        DroppedCase{"UnknownFunction", kestro::test::wifiRequest(0x01, 0x55)},
        DroppedCase{"UnknownFamily", kestro::test::wifiRequest(0x42, 0x01)},
        DroppedCase{"ShortReport", std::vector<uint8_t>{0x69, 0x96, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- firmware ---------------------------------------------------------------------------------

// The chunks of `image` as the host sends them: index from 1, the file size, two zero bytes,
// up to 2032 file bytes; the length field counts only the file bytes.
std::vector<std::vector<uint8_t>> firmwareChunks(const std::vector<uint8_t>& image) {
    std::vector<std::vector<uint8_t>> chunks;
    // The last chunk carries whatever remains: 4065 bytes give chunks of 2032, 2032 and 1. An
    // empty image gives no chunk at all.
    for (size_t offset = 0, index = 1; offset < image.size(); offset += 2032, ++index) {
        const size_t count = std::min<size_t>(2032, image.size() - offset);
        Bytes payload;
        payload.u16(static_cast<uint16_t>(index)).u32(static_cast<uint32_t>(image.size())).u16(0);
        payload.raw(std::vector<uint8_t>(image.begin() + offset, image.begin() + offset + count));
        // The length has to be given here, because the payload is 8 bytes longer than the count of
        // file bytes the field must hold.
        chunks.push_back(
            kestro::test::wifiRequest(0xFE, 0xF7, payload, static_cast<uint32_t>(count)));
    }
    return chunks;
}

std::vector<uint8_t> imageStartingWith(const std::string& text, size_t size) {
    // The filling repeats only every 256 bytes, and 2032 is no multiple of 256. Chunks swapped or
    // put in the wrong place therefore change the image and fail the comparison. `text` must not
    // be longer than `size`.
    std::vector<uint8_t> image(size);
    for (size_t i = 0; i < size; ++i) {
        image[i] = static_cast<uint8_t>(i * 7);
    }
    std::copy(text.begin(), text.end(), image.begin());
    return image;
}

struct FirmwareCase {
    const char* name;
    std::string imageStart;
    // When set, this wins over a version named in the image.
    std::optional<kd::FirmwareVersion> versionAfterUpdate;
    kd::FirmwareVersion reported;
};

class FirmwareImageTest : public FirmwareFixture,
                          public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(FirmwareImageTest, CompleteImageRestartsTheDongleWithTheNewVersion) {
    kd::DongleSetup setup;
    setup.wifi.version = {1, 0, 2, 8};
    setup.wifi.versionAfterUpdate = GetParam().versionAfterUpdate;
    start(setup);
    // 4065 is 2 * 2032 + 1, so the last chunk holds a single byte and the end of the image does
    // not fall on a full chunk.
    const std::vector<uint8_t> image = imageStartingWith(GetParam().imageStart, 4065);
    const auto chunks = firmwareChunks(image);
    ASSERT_EQ(chunks.size(), 3u);
    for (const auto& chunk : chunks) {
        ASSERT_TRUE(wifi().write(chunk));
    }
    // The interface goes away without answering the chunks, then comes back.
    const std::optional<std::vector<uint8_t>> gone = wifi().read();
    // A report that is present but empty is how the read tells that the interface has gone.
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->empty());
    // The dongle returns on its own after the update, so the test has to wait for it before it
    // opens the interface again.
    ASSERT_TRUE(firmware_->waitUntilPlugged(true, std::chrono::seconds(5)));
    ASSERT_NO_FATAL_FAILURE(reconnectWifi());
    const DeviceFrame version = ask(0x10, 0x02);
    const kd::FirmwareVersion& v = GetParam().reported;
    EXPECT_EQ(version.payload, (std::vector<uint8_t>{0, v[0], v[1], v[2], v[3]}));
    EXPECT_EQ(firmware_->wifi()->lastFirmwareImage(), image);
}

INSTANTIATE_TEST_SUITE_P(
    Images, FirmwareImageTest,
    ::testing::Values(
        FirmwareCase{"VersionNamedByTheImage", "version=1.0.2.9\n", std::nullopt, {1, 0, 2, 9}},
        FirmwareCase{"VersionGivenByTheTest",
                     "version=1.0.2.9\n",
                     kd::FirmwareVersion{3, 0, 0, 1},
                     {3, 0, 0, 1}},
        FirmwareCase{"NoVersionKeepsTheOldOne", "plain", std::nullopt, {1, 0, 2, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareFixture, ChunksOutOfOrderThrowThePartialImageAway) {
    start();
    // Exactly three full chunks. Sent as first, third, second, they still add up to the full file
    // size, so counting the bytes received would not be enough to notice the wrong order.
    const auto chunks = firmwareChunks(imageStartingWith("version=9.0.0.0", 3 * 2032));
    ASSERT_TRUE(wifi().write(chunks[0]));
    ASSERT_TRUE(wifi().write(chunks[2]));
    ASSERT_TRUE(wifi().write(chunks[1]));
    EXPECT_TRUE(nothingElseBefore());
    EXPECT_TRUE(firmware_->plugged());
    EXPECT_TRUE(firmware_->wifi()->lastFirmwareImage().empty());
    // All three chunks reached the module and were counted, so the missing image comes from their
    // order and not from lost writes.
    EXPECT_EQ(firmware_->wifi()->requestCount(0xFE, 0xF7), 3u);
}

}  // namespace
