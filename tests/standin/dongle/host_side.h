// The host's end of the dongle stand-in's HID interfaces, as the platform stand-ins open them,
// and the Wi-Fi frame as the host writes and reads it, built by hand for the tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace kestro::test {

class HostConnection {
  public:
    explicit HostConnection(const std::filesystem::path& socket);
    ~HostConnection();
    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;

    bool connected() const { return connected_; }
    // Writes one output report; false when the dongle did not take it.
    bool write(const std::vector<uint8_t>& report);
    // One input report: none on time-out; an empty report when the device went away.
    std::optional<std::vector<uint8_t>> read(
        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Ends a read waiting on another thread (it returns an empty report).
    void shutdown();

  private:
    int descriptor_ = -1;
    bool connected_ = false;
};

// Payload bytes: numbers of one byte each, and text.
class Bytes {
  public:
    Bytes() = default;
    Bytes(std::initializer_list<uint8_t> bytes) : data_(bytes) {}
    Bytes& u8(uint8_t value);
    Bytes& u16(uint16_t value);  // big-endian
    Bytes& u32(uint32_t value);  // big-endian
    Bytes& text(std::string_view text);
    Bytes& raw(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& data() const { return data_; }

  private:
    std::vector<uint8_t> data_;
};

inline constexpr size_t kWifiFrameSize = 2048;

// A 2048-byte request: 69 96, the length (the payload size unless given), family, function,
// payload from byte 8.
std::vector<uint8_t> wifiRequest(uint8_t family, uint8_t function, const Bytes& payload = {},
                                 std::optional<uint32_t> length = std::nullopt);

struct DeviceFrame {
    bool deviceMagic = false;  // 96 69
    uint32_t length = 0;
    uint8_t family = 0;
    uint8_t function = 0;
    std::vector<uint8_t> payload;  // `length` bytes from byte 8 (as many as the report holds)
    size_t reportSize = 0;

    uint8_t result() const { return payload.empty() ? 0xFF : payload[0]; }
    uint16_t u16At(size_t offset) const;  // offset into the payload
    uint32_t u32At(size_t offset) const;
};

DeviceFrame readDeviceFrame(const std::vector<uint8_t>& report);

}  // namespace kestro::test
