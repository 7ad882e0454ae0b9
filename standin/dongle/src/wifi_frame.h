// The dongle's side of the Wi-Fi HID frame: reading the host's requests and writing replies.
// Every frame is one 2048-byte report: two magic bytes, a big-endian payload length, family,
// function, then the payload from byte 8 on. Written for the stand-in alone so that a fault in the
// host library's frame code cannot hide behind the same fault here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kestro::dongle::wifi_frame {

inline constexpr size_t kFrameSize = 2048;
inline constexpr size_t kHeaderSize = 8;
inline constexpr size_t kMaxPayload = kFrameSize - kHeaderSize;
inline constexpr size_t kLengthOffset = 2;

// Families.
inline constexpr uint8_t kWifiControl = 0x01;
inline constexpr uint8_t kTcpControl = 0x02;
inline constexpr uint8_t kUdpControl = 0x03;
inline constexpr uint8_t kSystem = 0x10;
inline constexpr uint8_t kPackage = 0x20;
inline constexpr uint8_t kCustom = 0xFE;

// Functions of the Wi-Fi control family.
inline constexpr uint8_t kGetConnectionState = 0x01;
inline constexpr uint8_t kJoin = 0x02;
inline constexpr uint8_t kLeave = 0x03;
inline constexpr uint8_t kGetOwnAddress = 0x04;
inline constexpr uint8_t kSetDefaultAccessPoint = 0x05;
inline constexpr uint8_t kGetDefaultAccessPoint = 0x06;
inline constexpr uint8_t kSetRuntimeAccessPoint = 0x07;
inline constexpr uint8_t kGetCurrentSsid = 0x08;
inline constexpr uint8_t kGetScanList = 0x09;
inline constexpr uint8_t kSetReceiverAddress = 0x0A;
inline constexpr uint8_t kLeftNetwork = 0x80;    // unsolicited
inline constexpr uint8_t kJoinedNetwork = 0x81;  // unsolicited

// Functions of the TCP control family.
inline constexpr uint8_t kTcpOpen = 0x01;
inline constexpr uint8_t kTcpClose = 0x02;
inline constexpr uint8_t kTcpWrite = 0x03;
inline constexpr uint8_t kTcpCloseAll = 0x04;
inline constexpr uint8_t kTcpReceived = 0x80;      // unsolicited
inline constexpr uint8_t kTcpRemoteClosed = 0x81;  // unsolicited

// Functions of the UDP control family.
inline constexpr uint8_t kUdpOpen = 0x01;
inline constexpr uint8_t kUdpClose = 0x02;
inline constexpr uint8_t kUdpWrite = 0x03;
inline constexpr uint8_t kUdpBroadcastOpen = 0x11;
inline constexpr uint8_t kUdpBroadcastClose = 0x12;
inline constexpr uint8_t kUdpBroadcastWrite = 0x13;

// Functions of the system family.
inline constexpr uint8_t kGetModuleName = 0x01;
inline constexpr uint8_t kGetVersion = 0x02;
inline constexpr uint8_t kGetMac = 0x03;
inline constexpr uint8_t kSaveGeneralData = 0x10;
inline constexpr uint8_t kGetGeneralData = 0x11;

// Functions of the package family (second-generation dongles): the announcement, then the file
// in blocks.
inline constexpr uint8_t kPackageAnnounce = 0x01;
inline constexpr uint8_t kPackageBlock = 0x02;

// Functions of the custom family.
inline constexpr uint8_t kDebugOff = 0xF6;
inline constexpr uint8_t kFirmwareChunk = 0xF7;
// A firmware chunk has 8 bytes of chunk header (index, file size, two zero bytes) before the
// file bytes, a package block 8 as well (block number, file size); their length fields count only
// the file bytes.
inline constexpr size_t kFirmwareChunkHeader = 8;

// Result bytes of replies.
inline constexpr uint8_t kSuccess = 0;
inline constexpr uint8_t kFailure = 1;

struct Request {
    uint8_t family = 0;
    uint8_t function = 0;
    // For a firmware chunk or a package block: its header and the file bytes; else the counted
    // payload.
    std::span<const uint8_t> payload;
};

// The request in one output report; none when the report is shorter than a header, its magic is
// not the host's, or its length field reaches past the report or the frame.
std::optional<Request> readRequest(std::span<const uint8_t> report);

// Bounded big-endian reads from a payload: a read past the end yields nothing and marks the
// reader failed, so a parser checks ok() once at the end.
class PayloadReader {
  public:
    explicit PayloadReader(std::span<const uint8_t> payload) : rest_(payload) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    std::span<const uint8_t> bytes(size_t count);
    std::span<const uint8_t> rest();

    bool ok() const { return ok_; }
    bool atEnd() const { return rest_.empty(); }

  private:
    std::span<const uint8_t> take(size_t count);

    std::span<const uint8_t> rest_;
    bool ok_ = true;
};

class PayloadWriter {
  public:
    PayloadWriter& u8(uint8_t value);
    PayloadWriter& u16(uint16_t value);
    PayloadWriter& u32(uint32_t value);
    PayloadWriter& bytes(std::span<const uint8_t> data);
    PayloadWriter& text(std::string_view data);
    PayloadWriter& zeros(size_t count);

    const std::vector<uint8_t>& data() const { return data_; }

  private:
    std::vector<uint8_t> data_;
};

// A device-to-host frame; `declaredLength` replaces the true payload length in the length field
// (for deliberately broken replies). Throws std::length_error for a payload beyond the frame.
std::vector<uint8_t> encodeReply(uint8_t family, uint8_t function, std::span<const uint8_t> payload,
                                 std::optional<uint32_t> declaredLength = std::nullopt);

}  // namespace kestro::dongle::wifi_frame
