// The Wi-Fi frame codec: the bytes of every request, and what each reply is taken as.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wifi/wifi_frame.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Frame = std::array<uint8_t, ZD_WIFI_FRAME_SIZE>;

// The bytes are copied without a terminating zero, so bytesOf("alice") gives five bytes and its
// size can serve directly as a length field.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Header, payload and zero padding of a host frame.
Frame hostFrame(uint8_t family, uint8_t function, uint32_t length, const Bytes& payload) {
    // Value-initialisation sets the whole array to zero, so the bytes behind the payload are part
    // of what a comparison with this frame demands.
    Frame frame{};
    frame[0] = 0x69;
    frame[1] = 0x96;
    // The length is stored high byte first: 2040 is 0x07F8 and becomes 00 00 07 F8. It is a
    // separate argument because it need not equal the payload size; firmware chunks and package
    // blocks count their data there without the eight bytes in front of it.
    frame[2] = static_cast<uint8_t>(length >> 24);
    frame[3] = static_cast<uint8_t>(length >> 16);
    frame[4] = static_cast<uint8_t>(length >> 8);
    frame[5] = static_cast<uint8_t>(length);
    frame[6] = family;
    frame[7] = function;
    // The payload starts right behind the eight header bytes. std::copy does not check the
    // destination, so a payload must not be longer than the frame size minus eight.
    std::copy(payload.begin(), payload.end(), frame.begin() + 8);
    return frame;
}

// A device frame as the dongle sends it.
Frame deviceFrame(uint8_t family, uint8_t function, const Bytes& payload, uint32_t length) {
    // The layout is the same as in the other direction, and only the two magic bytes are swapped
    // afterwards. The length is passed through untouched, which lets a test claim more or fewer
    // bytes than the payload really has.
    Frame frame = hostFrame(family, function, length, payload);
    frame[0] = 0x96;
    frame[1] = 0x69;
    return frame;
}

// For honest frames: the length field is taken from the payload, so the two cannot drift apart
// when a case is edited.
Frame deviceFrame(uint8_t family, uint8_t function, const Bytes& payload) {
    return deviceFrame(family, function, payload, static_cast<uint32_t>(payload.size()));
}

// Runs a frame through the acceptance check that precedes decoding, so the decoder tests start
// from a reply the codec itself filled in. EXPECT is used because ASSERT cannot appear in a
// function that returns a value; after a failure the caller still goes on with the reply as it
// stands. Callers keep the frame in a named variable while they use the reply.
tZd_WifiFrame_Reply accepted(const Frame& frame) {
    tZd_WifiFrame_Reply reply{};
    EXPECT_EQ(zd_WifiFrame_Accept(frame.data(), frame.size(), &reply), 1);
    return reply;
}

const Bytes kSsid = bytesOf("MeetingRoom");
const Bytes kPwd = bytesOf("secret-pass");
const Bytes kUser = bytesOf("alice");
// This name is 15 bytes long, and the cases below write that 15, and the sums built on it, as
// plain numbers. Changing the text means changing those as well.
const Bytes kName = bytesOf("WIFI_PROTECTION");

// One request: the call that writes it and the complete frame it must leave behind. The call is
// stored rather than made here, so the test can choose the buffer it writes into.
struct EncodeCase {
    const char* name;
    std::function<int(uint8_t*)> encode;
    Frame expected;
};

std::vector<EncodeCase> encodeCases() {
    std::vector<EncodeCase> cases;
    // Requests that consist of a header alone. They share one encoder and differ just in family
    // and function, so a table row is enough to add another.
    const struct {
        const char* name;
        uint8_t family;
        uint8_t function;
    } empty[] = {
        {"GetWifiConnectionState", 0x01, 0x01},   {"SetWifiConnection", 0x01, 0x02},
        {"SetWifiDisconnection", 0x01, 0x03},     {"GetKestroWifiIPAddress", 0x01, 0x04},
        {"GetWifiApDefaultInfo", 0x01, 0x06},     {"GetWifiApCurrentConnectionSSID", 0x01, 0x08},
        {"ReportScanWifiApSSIDList", 0x01, 0x09}, {"TcpCloseAllConnection", 0x02, 0x04},
        {"GetSystemModuleName", 0x10, 0x01},      {"GetSystemVersion", 0x10, 0x02},
        {"GetDeviceWifiMac", 0x10, 0x03},
    };
    for (const auto& e : empty) {
        // The row is captured by value because the stored call runs long after this loop and its
        // local table are gone. The name may stay a pointer, since it refers to a string literal.
        cases.push_back(
            {e.name, [e](uint8_t* f) { return zd_WifiFrame_EncodeEmpty(f, e.family, e.function); },
             hostFrame(e.family, e.function, 0, {})});
    }

    // The fixed part of the access point block: the three string lengths at offsets 0 to 2, the
    // address at 3 to 6, then two single-byte settings at 7 and 8.
    Bytes ap = {static_cast<uint8_t>(kSsid.size()),
                static_cast<uint8_t>(kPwd.size()),
                static_cast<uint8_t>(kUser.size()),
                192,
                168,
                43,
                1,
                6,
                2};
    // The fixed part is padded to 25 bytes, and the strings follow back to back. Nothing separates
    // them, so a reader can split them only by the three lengths at the front.
    ap.resize(25, 0);
    ap.insert(ap.end(), kSsid.begin(), kSsid.end());
    ap.insert(ap.end(), kPwd.begin(), kPwd.end());
    ap.insert(ap.end(), kUser.begin(), kUser.end());
    // Both functions carry an identical block, so one expected payload serves the two cases. Its
    // length is 25 + 11 + 11 + 5 = 52.
    for (uint8_t function : {0x05, 0x07}) {
        cases.push_back({function == 5 ? "SetWifiApDefaultInfo" : "SetWifiApRuntimeConnectionInfo",
                         [function](uint8_t* f) {
                             // The block holds pointers into the constants above, which live at
                             // namespace scope. They need no capture and are still valid when the
                             // stored call runs.
                             tZd_WifiFrame_ApBlock block{{192, 168, 43, 1},
                                                         6,
                                                         2,
                                                         kSsid.data(),
                                                         (uint32_t)kSsid.size(),
                                                         kPwd.data(),
                                                         (uint32_t)kPwd.size(),
                                                         kUser.data(),
                                                         (uint32_t)kUser.size()};
                             return zd_WifiFrame_EncodeApInfo(f, function, &block);
                         },
                         hostFrame(0x01, function, 25 + 11 + 11 + 5, ap)});
    }
    cases.push_back({"ApInfoWithoutPasswordOrUser",
                     [](uint8_t* f) {
                         // A null pointer is acceptable as long as its length is zero. The SSID
                         // length of 3 is smaller than the constant, so just "Mee" may reach the
                         // frame.
                         tZd_WifiFrame_ApBlock block{
                             {10, 0, 0, 1}, 0, 0, kSsid.data(), 3, nullptr, 0, nullptr, 0};
                         return zd_WifiFrame_EncodeApInfo(f, 0x05, &block);
                     },
                     [] {
                         // Lengths 3, 0, 0 and then the address; the rest of the 25 bytes is zero.
                         // With three SSID bytes the length is 25 + 3 = 28.
                         Bytes p = {3, 0, 0, 10, 0, 0, 1};
                         p.resize(25, 0);
                         p.insert(p.end(), {'M', 'e', 'e'});
                         return hostFrame(0x01, 0x05, 28, p);
                     }()});
    cases.push_back({"SetDefaultTargetDeviceIP",
                     [](uint8_t* f) {
                         const uint8_t ip[4] = {192, 168, 43, 1};
                         return zd_WifiFrame_EncodeTargetDeviceIp(f, ip);
                     },
                     hostFrame(0x01, 0x0A, 4, {192, 168, 43, 1})});
    cases.push_back({"TcpOpenConnection",
                     [](uint8_t* f) { return zd_WifiFrame_EncodeTcpOpen(f, 8080, 7, 0x12345); },
                     hostFrame(0x02, 0x01, 5, {0x1F, 0x90, 1, 0x23, 0x45})});
    cases.push_back({"TcpOpenConnectionServer",
                     [](uint8_t* f) { return zd_WifiFrame_EncodeTcpOpen(f, 20121, 0, 3000); },
                     hostFrame(0x02, 0x01, 5, {0x4E, 0x99, 0, 0x0B, 0xB8})});
    cases.push_back({"TcpCloseConnection",
                     [](uint8_t* f) { return zd_WifiFrame_EncodeTcpClose(f, 40001, 8080); },
                     hostFrame(0x02, 0x02, 4, {0x9C, 0x41, 0x1F, 0x90})});
    cases.push_back({"TcpWriteData",
                     [](uint8_t* f) {
                         // The data follows the two ports directly and has no length of its own.
                         // The header length covers both: 4 + 3 = 7.
                         const uint8_t data[3] = {'a', 'b', 'c'};
                         return zd_WifiFrame_EncodeTcpWrite(f, 40001, 8080, data, 3);
                     },
                     hostFrame(0x02, 0x03, 7, {0x9C, 0x41, 0x1F, 0x90, 'a', 'b', 'c'})});
    cases.push_back({"UdpOpenConnection",
                     [](uint8_t* f) {
                         const uint8_t ip[4] = {10, 1, 2, 3};
                         // Port 5353 is 0x14E9, and the flag 9 is written as 1, in the same way as
                         // for the TCP open request.
                         return zd_WifiFrame_EncodeUdpOpen(f, ip, 5353, 9);
                     },
                     hostFrame(0x03, 0x01, 7, {10, 1, 2, 3, 0x14, 0xE9, 1})});
    // Three requests whose payload is just address and port, built by one encoder that receives
    // the function as an argument.
    for (uint8_t function : {0x02, 0x11, 0x12}) {
        cases.push_back({function == 2
                             ? "UdpCloseConnection"
                             : (function == 0x11 ? "UdpBroadcastOpen" : "UdpBroadcastClose"),
                         [function](uint8_t* f) {
                             const uint8_t ip[4] = {10, 1, 2, 3};
                             return zd_WifiFrame_EncodeUdpAddress(f, function, ip, 5353);
                         },
                         hostFrame(0x03, function, 6, {10, 1, 2, 3, 0x14, 0xE9})});
    }
    // Plain and broadcast writes share a layout: six bytes of address and port, then the data, so
    // two data bytes give a length of 8.
    for (uint8_t function : {0x03, 0x13}) {
        cases.push_back({function == 3 ? "UdpWriteData" : "UdpBroadcastWriteData",
                         [function](uint8_t* f) {
                             const uint8_t ip[4] = {10, 1, 2, 3};
                             const uint8_t data[2] = {0xAB, 0xCD};
                             return zd_WifiFrame_EncodeUdpWrite(f, function, ip, 5353, data, 2);
                         },
                         hostFrame(0x03, function, 8, {10, 1, 2, 3, 0x14, 0xE9, 0xAB, 0xCD})});
    }
    cases.push_back({"SaveGeneralDataLockOff",
                     [](uint8_t* f) {
                         // The value is the character '0' (0x30), not a zero byte, so it cannot be
                         // mistaken for padding in the comparison.
                         const uint8_t value = '0';
                         return zd_WifiFrame_EncodeSaveGeneralData(f, kName.data(), 15, &value, 1);
                     },
                     [] {
                         // One byte of name length, two bytes of value length with the high byte
                         // first, then name and value. The total is 3 + 15 + 1 = 19.
                         Bytes p = {15, 0x00, 0x01};
                         p.insert(p.end(), kName.begin(), kName.end());
                         p.push_back('0');
                         return hostFrame(0x10, 0x10, 19, p);
                     }()});
    cases.push_back({"SaveGeneralDataEmptyValue",
                     [](uint8_t* f) {
                         // An empty value is a valid request, and its pointer may then be null.
                         // What remains is 3 + 15 = 18 bytes, with the value length written as 00
                         // 00.
                         return zd_WifiFrame_EncodeSaveGeneralData(f, kName.data(), 15, nullptr, 0);
                     },
                     [] {
                         Bytes p = {15, 0x00, 0x00};
                         p.insert(p.end(), kName.begin(), kName.end());
                         return hostFrame(0x10, 0x10, 18, p);
                     }()});
    cases.push_back(
        {"GetGeneralData",
         [](uint8_t* f) { return zd_WifiFrame_EncodeGetGeneralData(f, kName.data(), 15); },
         hostFrame(0x10, 0x11, 15, kName)});
    cases.push_back({"SetDeviceDebugOff", [](uint8_t* f) { return zd_WifiFrame_EncodeDebugOff(f); },
                     hostFrame(0xFE, 0xF6, 1, {0})});
    cases.push_back({"SetDeviceUpdateFw",
                     [](uint8_t* f) {
                         // The payload opens with 3 in two bytes, 4065 (0x0FE1) in four bytes and
                         // two zero bytes. The data follows at frame offset 16. The header length
                         // is 2, not 10, because it counts the data alone.
                         const uint8_t data[2] = {0xEE, 0xFF};
                         return zd_WifiFrame_EncodeFirmwareChunk(f, 3, 4065, data, 2);
                     },
                     hostFrame(0xFE, 0xF7, 2, {0, 3, 0, 0, 0x0F, 0xE1, 0, 0, 0xEE, 0xFF})});
    cases.push_back(
        {"PackageAnnouncement",
         [](uint8_t* f) {
             const uint8_t version[4] = {1, 0, 2, 9};
             // The names are handed over as pointers with separate lengths, so they need no
             // terminator on the wire.
             const uint8_t* names[3] = {reinterpret_cast<const uint8_t*>("usb"),
                                        reinterpret_cast<const uint8_t*>("inf"),
                                        reinterpret_cast<const uint8_t*>("fw/VX20.bin")};
             const uint32_t lengths[3] = {3, 3, 11};
             return zd_WifiFrame_EncodePackageAnnouncement(f, 1, version, names, lengths);
         },
         [] {
             // Two leading bytes, four version bytes and three name lengths make nine bytes. The
             // names follow without separators and add 3 + 3 + 11 = 17, which gives the length of
             // 26.
             Bytes p = {1, 1, 1, 0, 2, 9, 3, 3, 11};
             const Bytes names = bytesOf("usbinffw/VX20.bin");
             p.insert(p.end(), names.begin(), names.end());
             return hostFrame(0x20, 0x01, 26, p);
         }()});
    cases.push_back({"PackageBlock",
                     [](uint8_t* f) {
                         // Two four-byte numbers precede the data, high byte first: 70000 is
                         // 0x00011170. As with firmware chunks, those eight bytes are left out of
                         // the header length, which is therefore 3.
                         const uint8_t data[3] = {0xAA, 0xBB, 0xCC};
                         return zd_WifiFrame_EncodePackageBlock(f, 0x01020304, 70000, data, 3);
                     },
                     hostFrame(0x20, 0x02, 3, {1, 2, 3, 4, 0, 1, 0x11, 0x70, 0xAA, 0xBB, 0xCC})});
    return cases;
}

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, BuildsTheCatalogueBytesOverAStaleFrame) {
    Frame frame;
    frame.fill(0xA5);  // a stale frame: every byte a layout does not name must come back zero
    // A fatal check, because comparing the frame would say nothing useful once the encoder has
    // reported a failure.
    ASSERT_EQ(GetParam().encode(frame.data()), ZD_WIFI_FRAME_OK);
    // The whole frame is compared, not just header and payload. A stray 0xA5 in the padding
    // therefore fails the case too.
    EXPECT_EQ(frame, GetParam().expected);
}

// The case name becomes part of the test name. GoogleTest accepts letters, digits and underscores
// there and requires names to be unique within the suite, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Requests, EncodeTest, ::testing::ValuesIn(encodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::function<int(uint8_t*)> encode;
};

// Longer than the largest length the cases pass with it (2035), so the source really has the bytes
// a call claims, and a refusal is down to the length and not to a short buffer.
const Bytes kLong(2100, 'x');

std::vector<RefusalCase> refusalCases() {
    // Builds an encoder call from the lengths under test. The inner lambda copies its arguments,
    // since it outlives this call. The password pointer is a parameter so that a length can also
    // be combined with a null pointer.
    auto ap = [](uint32_t ssidLen, uint32_t pwdLen, uint32_t nameLen, const uint8_t* pwd) {
        return [=](uint8_t* f) {
            tZd_WifiFrame_ApBlock block{{1, 2, 3, 4}, 3,      0, kLong.data(), ssidLen, pwd, pwdLen,
                                        kLong.data(), nameLen};
            return zd_WifiFrame_EncodeApInfo(f, 0x05, &block);
        };
    };
    // The string lengths in the block are single bytes, so 256 is the first value that does not
    // fit; cut to a byte it would read as 0. The other lengths in those cases stay valid, so the
    // refusal has one cause.
    return {
        {"SsidOf256Bytes", ap(256, 0, 0, nullptr)},
        {"PasswordOf256Bytes", ap(8, 256, 0, kLong.data())},
        {"UserNameOf256Bytes", ap(8, 0, 256, nullptr)},
        {"PasswordLengthWithoutPassword", ap(8, 4, 0, nullptr)},
        {"ApInfoWithAnotherFunction",
         [](uint8_t* f) {
             // The members left out are zero or null, which makes this a valid block. The refusal
             // must come from the function 0x06, which is not one of the two that send a block.
             tZd_WifiFrame_ApBlock block{{1, 2, 3, 4}, 0, 0, kLong.data(), 4};
             return zd_WifiFrame_EncodeApInfo(f, 0x06, &block);
         }},
        {"TcpOpenPortAbove65535",
         [](uint8_t* f) { return zd_WifiFrame_EncodeTcpOpen(f, 65536, 1, 0); }},
        {"TcpClosePortAbove65535",
         [](uint8_t* f) { return zd_WifiFrame_EncodeTcpClose(f, 70000, 80); }},
        {"TcpWriteOf1449Bytes",
         [](uint8_t* f) { return zd_WifiFrame_EncodeTcpWrite(f, 1, 80, kLong.data(), 1449); }},
        {"TcpWriteOfNothing",
         [](uint8_t* f) { return zd_WifiFrame_EncodeTcpWrite(f, 1, 80, kLong.data(), 0); }},
        {"UdpWriteOf2035Bytes",
         [](uint8_t* f) {
             const uint8_t ip[4] = {1, 2, 3, 4};
             // One byte too many: six bytes of address and port plus 2035 make 2041, while 2040
             // bytes are left behind the header.
             return zd_WifiFrame_EncodeUdpWrite(f, 0x03, ip, 80, kLong.data(), 2035);
         }},
        {"PackageBlockOf2033Bytes",
         [](uint8_t* f) {
             // The eight bytes in front of the data count against the frame although the header
             // length leaves them out: 8 + 2033 = 2041, one above the limit.
             return zd_WifiFrame_EncodePackageBlock(f, 1, 5000, kLong.data(), 2033);
         }},
        {"PackageBlockOfNothing",
         [](uint8_t* f) { return zd_WifiFrame_EncodePackageBlock(f, 1, 5000, kLong.data(), 0); }},
        {"PackageAnnouncementNameOf256Bytes",
         [](uint8_t* f) {
             const uint8_t version[4] = {};
             const uint8_t* names[3] = {kLong.data(), kLong.data(), kLong.data()};
             // Just the middle name is too long, so the check has to look beyond the first length.
             const uint32_t lengths[3] = {3, 256, 3};
             return zd_WifiFrame_EncodePackageAnnouncement(f, 0, version, names, lengths);
         }},
        {"FirmwareChunkOf2033Bytes",
         [](uint8_t* f) {
             return zd_WifiFrame_EncodeFirmwareChunk(f, 1, 5000, kLong.data(), 2033);
         }},
        {"GeneralDataNameOf256Bytes",
         [](uint8_t* f) { return zd_WifiFrame_EncodeGetGeneralData(f, kLong.data(), 256); }},
        {"GeneralDataEmptyName",
         [](uint8_t* f) {
             // A name is required even though a value may be empty; compare the accepted case with
             // a null value and length 0.
             return zd_WifiFrame_EncodeSaveGeneralData(f, kLong.data(), 0, nullptr, 0);
         }},
        {"GeneralDataBeyondTheFrame",
         [](uint8_t* f) {
             // Each length fits its own field here, but together they do not fit the frame: 3 + 15
             // + 2023 = 2041.
             return zd_WifiFrame_EncodeSaveGeneralData(f, kLong.data(), 15, kLong.data(), 2023);
         }},
        {"GeneralDataLengthWithoutData",
         [](uint8_t* f) {
             // A length of 2 with a null pointer must be turned down before anything is copied
             // from it.
             return zd_WifiFrame_EncodeSaveGeneralData(f, kName.data(), 15, nullptr, 2);
         }},
    };
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ArgumentsTheFieldsCannotCarryAreRefused) {
    Frame frame{};
    // The test checks the return value alone and makes no promise about what the frame holds after
    // a refusal.
    EXPECT_EQ(GetParam().encode(frame.data()), ZD_WIFI_FRAME_REFUSED);
}

INSTANTIATE_TEST_SUITE_P(Requests, RefusalTest, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The other side of the refusal cases: the largest arguments that must still pass. If a limit
// moves, the matching value in both places has to move with it.
TEST(EncodeLimitsTest, LargestFittingArgumentsFillTheFrameExactly) {
    Frame frame{};
    tZd_WifiFrame_ApBlock block{{1, 2, 3, 4}, 3,  0, kLong.data(), 255, kLong.data(), 255,
                                kLong.data(), 255};
    ASSERT_EQ(zd_WifiFrame_EncodeApInfo(frame.data(), 0x05, &block), ZD_WIFI_FRAME_OK);
    // The low two length bytes are enough for these sizes. 25 + 3 * 255 = 790 is 0x0316, so
    // frame[4] is 3 and frame[5] is 0x16. The shift binds tighter than the OR.
    EXPECT_EQ(frame[5] | frame[4] << 8, 25 + 765);

    // 3 + 15 + 2022 = 2040, exactly the room behind the header and one byte less than the refused
    // case.
    ASSERT_EQ(
        zd_WifiFrame_EncodeSaveGeneralData(frame.data(), kLong.data(), 15, kLong.data(), 2022),
        ZD_WIFI_FRAME_OK);
    EXPECT_EQ(frame[5] | frame[4] << 8, 2040);
    // The TCP limit is not set by the frame: 4 + 1448 = 1452 bytes would leave plenty of room, yet
    // 1449 data bytes are refused.
    ASSERT_EQ(zd_WifiFrame_EncodeTcpWrite(frame.data(), 1, 80, kLong.data(), 1448),
              ZD_WIFI_FRAME_OK);
    ASSERT_EQ(zd_WifiFrame_EncodeFirmwareChunk(frame.data(), 1, 1, kLong.data(), 2032),
              ZD_WIFI_FRAME_OK);
    // Eight header bytes, eight bytes of chunk fields and 2032 data bytes make 2048, so the last
    // data byte must sit at index 2047.
    EXPECT_EQ(frame[2047], 'x');
}

// ---- replies ----

struct AcceptCase {
    const char* name;
    // The frame is stored at full size and the size reported to the codec is kept apart, so a
    // short read can be simulated without shrinking the buffer.
    Frame frame;
    size_t size;
    bool accepted;
};

std::vector<AcceptCase> acceptCases() {
    // A correct reply in all but its magic bytes, so the refusal can come from nothing else. It
    // stands for a host request turning up where a device reply is expected.
    Frame hostMagic = deviceFrame(0x01, 0x01, {0, 1});
    hostMagic[0] = 0x69;
    hostMagic[1] = 0x96;
    // The largest length is 2040, since 8 + 2040 = 2048. The two huge values guard the way this is
    // checked: in 32 bits 0xFFFFFFF9 + 8 wraps to 1 and 0xFFFFFFFF + 8 to 7, so a test on the sum
    // would let them through.
    return {
        {"Length2040", deviceFrame(0x01, 0x09, {0}, 2040), ZD_WIFI_FRAME_SIZE, true},
        {"Length2041", deviceFrame(0x01, 0x09, {0}, 2041), ZD_WIFI_FRAME_SIZE, false},
        {"LengthThatWrapsWhenEightAreAdded", deviceFrame(0x01, 0x09, {0}, 0xFFFFFFF9u),
         ZD_WIFI_FRAME_SIZE, false},
        {"LengthFFFFFFFF", deviceFrame(0x01, 0x09, {0}, 0xFFFFFFFFu), ZD_WIFI_FRAME_SIZE, false},
        {"ShortRead", deviceFrame(0x01, 0x01, {0, 1}), ZD_WIFI_FRAME_SIZE - 1, false},
        {"HostMagic", hostMagic, ZD_WIFI_FRAME_SIZE, false},
        {"Zeros", Frame{}, ZD_WIFI_FRAME_SIZE, false},
    };
}

class AcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptTest, FramesFromTheDeviceAreCheckedBeforeUse) {
    tZd_WifiFrame_Reply reply{};
    EXPECT_EQ(zd_WifiFrame_Accept(GetParam().frame.data(), GetParam().size, &reply),
              GetParam().accepted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, AcceptTest, ::testing::ValuesIn(acceptCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// These cases carry no name, so GoogleTest numbers them by position in the list; inserting one
// renumbers those after it.
struct CodeCase {
    uint8_t family;
    uint8_t function;
    uint32_t code;
};

class ResponseCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ResponseCodeTest, EachReplyKindHasItsCode) {
    EXPECT_EQ(zd_WifiFrame_ResponseCodeOf(GetParam().family, GetParam().function), GetParam().code);
}

// Functions 0x80 and 0x81 of family 0x01 share code 1 with the connection state answer. The pairs
// at the end must give 0, meaning no code. They include function 0x80 under family 0x02, which
// shows that the function alone does not decide.
INSTANTIATE_TEST_SUITE_P(
    Replies, ResponseCodeTest,
    ::testing::Values(CodeCase{0x01, 0x01, 1}, CodeCase{0x01, 0x80, 1}, CodeCase{0x01, 0x81, 1},
                      CodeCase{0x01, 0x02, 2}, CodeCase{0x01, 0x03, 3}, CodeCase{0x01, 0x04, 4},
                      CodeCase{0x01, 0x05, 5}, CodeCase{0x01, 0x06, 6}, CodeCase{0x01, 0x07, 7},
                      CodeCase{0x01, 0x08, 8}, CodeCase{0x01, 0x09, 9}, CodeCase{0x01, 0x0A, 10},
                      CodeCase{0x02, 0x04, 11}, CodeCase{0x10, 0x01, 12}, CodeCase{0x10, 0x02, 13},
                      CodeCase{0x10, 0x03, 14}, CodeCase{0x10, 0x10, 15}, CodeCase{0x10, 0x11, 16},
                      CodeCase{0x01, 0x0B, 0}, CodeCase{0x02, 0x01, 0}, CodeCase{0x02, 0x80, 0},
                      CodeCase{0x03, 0x01, 0}, CodeCase{0xFE, 0xF7, 0}, CodeCase{0x10, 0x04, 0},
                      CodeCase{0x42, 0x01, 0}));

struct StateCase {
    const char* name;
    Bytes payload;
    uint8_t state;
};

class ConnectionStateTest : public ::testing::TestWithParam<StateCase> {};

// The payload is a result byte followed by the state. These frames all pass the acceptance check,
// so it is the decoder that has to notice a wrong length.
TEST_P(ConnectionStateTest, StateIsTakenOnlyFromAWellFormedAnswer) {
    const Frame frame = deviceFrame(0x01, 0x01, GetParam().payload);
    const tZd_WifiFrame_Reply reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeConnectionState(&reply), GetParam().state);
}

// 255 stands for "no usable state" and covers a failed result, a length other than two and a state
// above 2. In "Failed" the state byte is a valid 1, so a decoder that skipped the result would
// answer 1.
INSTANTIATE_TEST_SUITE_P(
    Replies, ConnectionStateTest,
    ::testing::Values(StateCase{"Disconnected", {0, 0}, 0}, StateCase{"Connected", {0, 1}, 1},
                      StateCase{"Connecting", {0, 2}, 2}, StateCase{"StateThree", {0, 3}, 255},
                      StateCase{"Failed", {1, 1}, 255}, StateCase{"LengthOne", {0}, 255},
                      StateCase{"LengthThree", {0, 1, 0}, 255}, StateCase{"Empty", {}, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyDecodeTest, ResultRepliesSucceedOnlyWithLengthOneAndResultZero) {
    // The payload {0, 0} is the telling case: its first byte reports success, but the extra byte
    // makes the length wrong and the reply must not count.
    for (const auto& [payload, ok] :
         std::vector<std::pair<Bytes, int>>{{{0}, 1}, {{1}, 0}, {{0, 0}, 0}, {{}, 0}}) {
        const Frame frame = deviceFrame(0x01, 0x05, payload);
        const tZd_WifiFrame_Reply reply = accepted(frame);
        EXPECT_EQ(zd_WifiFrame_DecodeResultSucceeded(&reply), ok) << payload.size();
    }
}

TEST(ReplyDecodeTest, NetworkNoticesCountOnlyWithoutPayload) {
    const Frame empty = deviceFrame(0x01, 0x80, {});
    // The added byte is zero, so the content looks harmless and the length alone has to disqualify
    // the notice.
    const Frame withByte = deviceFrame(0x01, 0x80, {0});
    tZd_WifiFrame_Reply reply = accepted(empty);
    EXPECT_EQ(zd_WifiFrame_IsNetworkNotice(&reply), 1);
    reply = accepted(withByte);
    EXPECT_EQ(zd_WifiFrame_IsNetworkNotice(&reply), 0);
}

TEST(ReplyDecodeTest, FixedSizeAnswersNeedTheirExactLengthAndResultZero) {
    uint8_t ip[4] = {};
    // The result byte comes first, so a four-byte address needs a payload of five. The second
    // frame drops the last address byte and must be refused.
    Frame frame = deviceFrame(0x01, 0x04, {0, 192, 168, 43, 7});
    tZd_WifiFrame_Reply reply = accepted(frame);
    ASSERT_EQ(zd_WifiFrame_DecodeIpAddress(&reply, ip), 1);
    EXPECT_EQ(ip[3], 7);
    frame = deviceFrame(0x01, 0x04, {0, 192, 168, 43});
    reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeIpAddress(&reply, ip), 0);

    uint8_t version[4] = {};
    frame = deviceFrame(0x10, 0x02, {0, 1, 2, 3, 4});
    reply = accepted(frame);
    ASSERT_EQ(zd_WifiFrame_DecodeSystemVersion(&reply, version), 1);
    EXPECT_EQ(version[0], 1);
    // The length is right this time and the result is 1, which separates the check of the result
    // from the check of the length.
    frame = deviceFrame(0x10, 0x02, {1, 1, 2, 3, 4});
    reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeSystemVersion(&reply, version), 0);

    uint8_t mac[6] = {};
    frame = deviceFrame(0x10, 0x03, {0, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF});
    reply = accepted(frame);
    ASSERT_EQ(zd_WifiFrame_DecodeWifiMac(&reply, mac), 1);
    EXPECT_EQ(mac[5], 0xF);
    // Six bytes instead of seven: result and five address bytes. Accepting it would mean taking
    // the last byte from the padding.
    frame = deviceFrame(0x10, 0x03, {0, 0xA, 0xB, 0xC, 0xD, 0xE});
    reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeWifiMac(&reply, mac), 0);
}

// Builds an access point answer: the result byte followed by the same layout the request uses, so
// every offset is one higher and the strings begin at 26 instead of 25. The lengths are cast to
// one byte, so a string passed here may have at most 255 bytes.
Bytes apReply(uint8_t result, const Bytes& ssid, const Bytes& pwd, const Bytes& user) {
    Bytes p = {
        result, (uint8_t)ssid.size(), (uint8_t)pwd.size(), (uint8_t)user.size(), 192, 168, 43, 1, 4,
        1};
    p.resize(26, 0);
    p.insert(p.end(), ssid.begin(), ssid.end());
    p.insert(p.end(), pwd.begin(), pwd.end());
    p.insert(p.end(), user.begin(), user.end());
    return p;
}

TEST(ReplyDecodeTest, AccessPointAnswerIsSplitIntoItsStrings) {
    const Frame frame = deviceFrame(0x01, 0x06, apReply(0, kSsid, kPwd, kUser));
    const tZd_WifiFrame_Reply reply = accepted(frame);
    tZd_WifiFrame_ApInfoReply info{};
    ASSERT_EQ(zd_WifiFrame_DecodeApInfo(&reply, &info), 1);
    // The decoded strings are pointer and length without a terminator, so the length must be given
    // when a std::string is made from them.
    EXPECT_EQ(std::string((const char*)info.ssid, info.ssidLen), "MeetingRoom");
    EXPECT_EQ(std::string((const char*)info.pwd, info.pwdLen), "secret-pass");
    EXPECT_EQ(std::string((const char*)info.name, info.nameLen), "alice");
    EXPECT_EQ(info.ipAddr[0], 192);
    EXPECT_EQ(info.securityMode, 4);
    EXPECT_EQ(info.mode8021x, 1);
}

struct ApRefusalCase {
    const char* name;
    Bytes payload;
    // Kept apart from the payload so that a case can state a length that contradicts the strings
    // inside.
    uint32_t length;
};

class ApRefusalTest : public ::testing::TestWithParam<ApRefusalCase> {};

TEST_P(ApRefusalTest, InconsistentAccessPointAnswersAreRefused) {
    const Frame frame = deviceFrame(0x01, 0x06, GetParam().payload, GetParam().length);
    const tZd_WifiFrame_Reply reply = accepted(frame);
    tZd_WifiFrame_ApInfoReply info{};
    EXPECT_EQ(zd_WifiFrame_DecodeApInfo(&reply, &info), 0);
}

// The length must be exactly 26 plus the three string lengths: "MeetingRoom" and "secret-pass"
// need 48, so 49 and 47 are both wrong. "EmptySsid" and "Failed" have matching lengths of 37 and
// are refused for their content instead.
INSTANTIATE_TEST_SUITE_P(
    Replies, ApRefusalTest,
    ::testing::Values(
        ApRefusalCase{"OneByteLonger", apReply(0, kSsid, kPwd, {}), 26 + 11 + 11 + 1},
        ApRefusalCase{"OneByteShorter", apReply(0, kSsid, kPwd, {}), 26 + 11 + 11 - 1},
        ApRefusalCase{"EmptySsid", apReply(0, {}, kPwd, {}), 26 + 11},
        ApRefusalCase{"Failed", apReply(1, kSsid, {}, {}), 26 + 11},
        ApRefusalCase{"ShorterThanItsFixedPart", Bytes{0, 0, 0, 0}, 4},
        // Lengths that claim more strings than the frame can hold.
        ApRefusalCase{"StringsBeyondTheFrame",
                      apReply(0, Bytes(255, 's'), Bytes(255, 'p'), Bytes(255, 'n')), 2040}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyDecodeTest, ResultBytesNeedResultZeroAndAtLeastOneByte) {
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    Frame frame = deviceFrame(0x10, 0x01, {0, 'V', 'X', '2', '0'});
    tZd_WifiFrame_Reply reply = accepted(frame);
    ASSERT_EQ(zd_WifiFrame_DecodeResultBytes(&reply, &bytes, &count), 1);
    EXPECT_EQ(std::string((const char*)bytes, count), "VX20");
    // Success without any bytes behind the result is refused, so a caller that gets 1 has at least
    // one byte to read.
    frame = deviceFrame(0x01, 0x09, {0});
    reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeResultBytes(&reply, &bytes, &count), 0);
    // Here a byte is present but the result is 1, so it must not be handed out as data.
    frame = deviceFrame(0x01, 0x08, {1, 'a'});
    reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeResultBytes(&reply, &bytes, &count), 0);
}

// The number of entries and the verdict on the list are separate, because a damaged list can still
// yield the entries in front of the damage.
struct ScanCase {
    const char* name;
    Bytes list;
    bool wellFormed;
    size_t entries;
};

class ScanListTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanListTest, EntriesAreReadOnlyWithinTheList) {
    const Bytes& list = GetParam().list;
    // The offset is the walk's only state. It starts at 0 and is passed back unchanged between
    // calls.
    uint32_t offset = 0;
    size_t entries = 0;
    tZd_WifiFrame_ScanEntry entry{};
    while (zd_WifiFrame_NextScanEntry(list.data(), (uint32_t)list.size(), &offset, &entry)) {
        // The entry's SSID must end inside the list. The check is fatal, so the loop stops at the
        // first entry that breaks this.
        ASSERT_LE(entry.ssid + entry.ssidLen, list.data() + list.size());
        ++entries;
    }
    EXPECT_EQ(entries, GetParam().entries);
    // The walk ends in the same way at the end of the list and at a broken entry, so a separate
    // call is needed to tell the two apart.
    EXPECT_EQ(zd_WifiFrame_ScanListIsWellFormed(list.data(), (uint32_t)list.size()),
              GetParam().wellFormed ? 1 : 0);
}

// An entry is a three-byte header, whose last byte is the SSID length, and then the SSID.
// "TwoEntries" takes 3 + 2 and 3 + 1 bytes, nine in all. In "SsidRunsPastTheEnd" the second entry
// claims five bytes where one is left, so one entry is read and the list is not well formed.
INSTANTIATE_TEST_SUITE_P(
    Replies, ScanListTest,
    ::testing::Values(ScanCase{"TwoEntries", {80, 3, 2, 'a', 'b', 60, 0, 1, 'c'}, true, 2},
                      ScanCase{"EmptySsid", {80, 3, 0}, true, 1},
                      ScanCase{"SsidRunsPastTheEnd", {80, 3, 2, 'a', 'b', 60, 0, 5, 'c'}, false, 1},
                      ScanCase{"CutHeader", {80, 3, 2, 'a', 'b', 60}, false, 1},
                      ScanCase{"Empty", {}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyDecodeTest, GeneralDataItemNeedsLengthsThatAddUpToTheFrame) {
    // Result, name length and a two-byte data length, then name and data: 4 + 15 + 3 = 22 bytes,
    // which must equal the frame's length.
    Bytes item = {0, 15, 0x00, 0x03};
    item.insert(item.end(), kName.begin(), kName.end());
    item.insert(item.end(), {'1', 'p', 'w'});
    tZd_WifiFrame_GeneralDataReply out{};

    Frame frame = deviceFrame(0x10, 0x11, item);
    tZd_WifiFrame_Reply reply = accepted(frame);
    zd_WifiFrame_DecodeGeneralData(&reply, &out);
    ASSERT_EQ(out.kind, ZD_WIFI_GENERAL_DATA_ITEM);
    EXPECT_EQ(std::string((const char*)out.name, out.nameLen), "WIFI_PROTECTION");
    EXPECT_EQ(std::string((const char*)out.data, out.dataLen), "1pw");

    // A data length that claims bytes beyond the payload (and beyond the frame).
    Bytes lying = item;
    // The data length becomes 65535 while the frame's own length stays at 22, so the acceptance
    // check passes and the decoder has to find the contradiction.
    lying[2] = 0xFF;
    lying[3] = 0xFF;
    frame = deviceFrame(0x10, 0x11, lying);
    reply = accepted(frame);
    zd_WifiFrame_DecodeGeneralData(&reply, &out);
    EXPECT_EQ(out.kind, ZD_WIFI_GENERAL_DATA_IGNORED);

    // A name length beyond the payload.
    lying = item;
    // The claimed total is now 4 + 200 + 3 = 207 against a real payload of 22.
    lying[1] = 200;
    frame = deviceFrame(0x10, 0x11, lying);
    reply = accepted(frame);
    zd_WifiFrame_DecodeGeneralData(&reply, &out);
    EXPECT_EQ(out.kind, ZD_WIFI_GENERAL_DATA_IGNORED);

    // Too short for the four-byte fixed part, so the data length cannot be read at all.
    frame = deviceFrame(0x10, 0x11, {0, 1});
    reply = accepted(frame);
    zd_WifiFrame_DecodeGeneralData(&reply, &out);
    EXPECT_EQ(out.kind, ZD_WIFI_GENERAL_DATA_IGNORED);
}

TEST(ReplyDecodeTest, GeneralDataFailureFormsCarryTheErrorCodeAndMaybeTheName) {
    tZd_WifiFrame_GeneralDataReply out{};
    // Result 1 is followed by a four-byte error code, high byte first: 00 00 01 02 is 0x102. With
    // nothing behind it the reply counts as a plain error.
    Frame frame = deviceFrame(0x10, 0x11, {1, 0, 0, 0x01, 0x02});
    tZd_WifiFrame_Reply reply = accepted(frame);
    zd_WifiFrame_DecodeGeneralData(&reply, &out);
    EXPECT_EQ(out.kind, ZD_WIFI_GENERAL_DATA_ERROR);
    EXPECT_EQ(out.errCode, 0x102u);

    // The same failure form with a name from offset 5 on is reported as a different kind, an item
    // that is missing. The data length must then be 0.
    Bytes missing = {1, 0, 0, 0, 9};
    missing.insert(missing.end(), kName.begin(), kName.end());
    frame = deviceFrame(0x10, 0x11, missing);
    reply = accepted(frame);
    zd_WifiFrame_DecodeGeneralData(&reply, &out);
    EXPECT_EQ(out.kind, ZD_WIFI_GENERAL_DATA_MISSING);
    EXPECT_EQ(std::string((const char*)out.name, out.nameLen), "WIFI_PROTECTION");
    EXPECT_EQ(out.dataLen, 0u);

    // A result other than 0 or 1 is ignored, even though the length would suit the error form.
    frame = deviceFrame(0x10, 0x11, {7, 0, 0, 0, 9});
    reply = accepted(frame);
    zd_WifiFrame_DecodeGeneralData(&reply, &out);
    EXPECT_EQ(out.kind, ZD_WIFI_GENERAL_DATA_IGNORED);

    uint32_t code = 0;
    frame = deviceFrame(0x10, 0x10, {1, 0, 0, 0, 5});
    reply = accepted(frame);
    ASSERT_EQ(zd_WifiFrame_DecodeSaveGeneralDataError(&reply, &code), 1);
    EXPECT_EQ(code, 5u);
    // This decoder takes the nameless form of exactly five bytes. With anything after the error
    // code it must answer 0; the named form has a decoder of its own.
    frame = deviceFrame(0x10, 0x10, {1, 0, 0, 0, 5, 'x'});
    reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeSaveGeneralDataError(&reply, &code), 0);
}

// The saved item's name follows the result (and, on failure, the error code).
TEST(ReplyDecodeTest, SaveGeneralDataNamedAnswers) {
    struct Case {
        Bytes payload;
        int decoded;
        uint8_t result;
        uint32_t errCode;
        std::string name;
    };
    Bytes success = {0};
    success.insert(success.end(), kName.begin(), kName.end());
    Bytes failure = {1, 0, 0, 0, 0x10};
    failure.insert(failure.end(), kName.begin(), kName.end());
    const Case cases[] = {
        {success, 1, 0, 0, "WIFI_PROTECTION"},
        {failure, 1, 1, 0x10, "WIFI_PROTECTION"},
        {{0}, 0, 0, 0, ""},                 // no name
        {{1, 0, 0, 0, 0x10}, 0, 0, 0, ""},  // the library's nameless failure
        {{1, 0, 0, 'W'}, 0, 0, 0, ""},      // too short for the error code
        {{2, 'W'}, 0, 0, 0, ""},            // another result
        {{}, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const Frame frame = deviceFrame(0x10, 0x10, c.payload);
        const tZd_WifiFrame_Reply reply = accepted(frame);
        // The starting values differ from what a success must deliver. The success case expects an
        // error code of 0, so the decoder has to write it even though the payload contains none.
        uint8_t result = 0xFF;
        uint32_t errCode = 0xFFFF;
        const uint8_t* name = nullptr;
        uint32_t nameLen = 0;
        // A fatal check inside the loop ends the whole test, so the payload is printed to show
        // which case it was.
        ASSERT_EQ(
            zd_WifiFrame_DecodeSaveGeneralDataName(&reply, &result, &errCode, &name, &nameLen),
            c.decoded)
            << testing::PrintToString(c.payload);
        // The outputs are compared just for decoded replies; for the others the test says nothing
        // about their values.
        if (c.decoded) {
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(errCode, c.errCode);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), nameLen), c.name);
        }
    }
}

struct TcpCase {
    const char* name;
    uint8_t function;
    Bytes payload;
    tZd_WifiFrame_TcpReplyKind kind;
    uint32_t errCode;
    uint32_t clientPort;
    uint32_t serverPort;
};

class TcpReplyTest : public ::testing::TestWithParam<TcpCase> {};

TEST_P(TcpReplyTest, OpenAndCloseAnswersByLengthAndResult) {
    const TcpCase& c = GetParam();
    const Frame frame = deviceFrame(0x02, c.function, c.payload);
    const tZd_WifiFrame_Reply reply = accepted(frame);
    tZd_WifiFrame_TcpReply out{};
    // The cases use two functions, 0x01 for open and 0x02 for close. Their layouts differ, so the
    // decoder has to be chosen before the payload is interpreted.
    if (c.function == 0x01) {
        zd_WifiFrame_DecodeTcpOpen(&reply, &out);
    } else {
        zd_WifiFrame_DecodeTcpClose(&reply, &out);
    }
    // All fields are checked for every kind: an unsupported reply must leave the error code and
    // both ports at 0.
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.errCode, c.errCode);
    EXPECT_EQ(out.clientPort, c.clientPort);
    EXPECT_EQ(out.serverPort, c.serverPort);
}

// The result and the length must agree. An open success has six bytes with the ports at offsets 2
// and 4, and the byte at offset 1 has no effect (0x55 here). An open failure has seven: the error
// code, then the server port alone, so the client port stays 0. A close has five bytes on success
// and nine on failure, with both ports in each form.
INSTANTIATE_TEST_SUITE_P(
    Replies, TcpReplyTest,
    ::testing::Values(
        TcpCase{"OpenSuccess",
                0x01,
                {0, 0x55, 0x9C, 0x41, 0x1F, 0x90},
                ZD_WIFI_TCP_REPLY_SUCCESS,
                0,
                40001,
                8080},
        TcpCase{"OpenFailure",
                0x01,
                {1, 0, 0, 0, 0x6F, 0x1F, 0x90},
                ZD_WIFI_TCP_REPLY_FAILURE,
                0x6F,
                0,
                8080},
        TcpCase{"OpenSuccessOfLength7",
                0x01,
                {0, 0, 0x9C, 0x41, 0x1F, 0x90, 0},
                ZD_WIFI_TCP_REPLY_UNSUPPORTED,
                0,
                0,
                0},
        TcpCase{"OpenFailureOfLength6",
                0x01,
                {1, 0, 0x9C, 0x41, 0x1F, 0x90},
                ZD_WIFI_TCP_REPLY_UNSUPPORTED,
                0,
                0,
                0},
        TcpCase{"CloseSuccess",
                0x02,
                {0, 0x9C, 0x41, 0x1F, 0x90},
                ZD_WIFI_TCP_REPLY_SUCCESS,
                0,
                40001,
                8080},
        TcpCase{"CloseFailure",
                0x02,
                {1, 0, 0, 0, 2, 0x9C, 0x41, 0x1F, 0x90},
                ZD_WIFI_TCP_REPLY_FAILURE,
                2,
                40001,
                8080},
        TcpCase{
            "CloseOfLength4", 0x02, {0, 0x9C, 0x41, 0x1F}, ZD_WIFI_TCP_REPLY_UNSUPPORTED, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyDecodeTest, ReceivedDataNeedsAtLeastOneByteAfterThePorts) {
    uint32_t client = 0, server = 0, n = 0;
    const uint8_t* data = nullptr;
    // Two ports of two bytes each and then the data, which runs to the end of the payload: 6 - 4 =
    // 2 bytes, "hi".
    Frame frame = deviceFrame(0x02, 0x80, {0x9C, 0x41, 0x1F, 0x90, 'h', 'i'});
    tZd_WifiFrame_Reply reply = accepted(frame);
    ASSERT_EQ(zd_WifiFrame_DecodeTcpReceived(&reply, &client, &server, &data, &n), 1);
    EXPECT_EQ(client, 40001u);
    EXPECT_EQ(server, 8080u);
    EXPECT_EQ(std::string((const char*)data, n), "hi");
    frame = deviceFrame(0x02, 0x80, {0x9C, 0x41, 0x1F, 0x90});
    reply = accepted(frame);
    EXPECT_EQ(zd_WifiFrame_DecodeTcpReceived(&reply, &client, &server, &data, &n), 0);

    frame = deviceFrame(0x02, 0x81, {0x9C, 0x41, 0x1F, 0x90});
    reply = accepted(frame);
    zd_WifiFrame_DecodeTcpRemoteClosed(&reply, &client, &server);
    EXPECT_EQ(client, 40001u);
    // One byte too many, and this decoder has no return value to report it. It must set both ports
    // to 0 instead; they still hold 40001 and 8080 from the calls before, so the zeros can only
    // come from this one.
    frame = deviceFrame(0x02, 0x81, {0x9C, 0x41, 0x1F, 0x90, 0});
    reply = accepted(frame);
    zd_WifiFrame_DecodeTcpRemoteClosed(&reply, &client, &server);
    EXPECT_EQ(client, 0u);
    EXPECT_EQ(server, 0u);
}

}  // namespace
