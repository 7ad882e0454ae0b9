/*
 * Plays the host's end of one dongle interface over a Unix socket and turns Wi-Fi frames into
 * bytes and back. HostConnection sends one report per write and takes one per read, with the
 * connection state settled in its constructor. Bytes collects a payload, wifiRequest puts the
 * frame header in front of it, and readDeviceFrame takes a received report apart again. The u16At
 * and u32At accessors then read numbers out of that payload without running past its end.
 */
#include "host_side.h"

#include <algorithm>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "kestro/machine/local_socket_address.h"

namespace kestro::test {

HostConnection::HostConnection(const std::filesystem::path& socket) {
    // SOCK_SEQPACKET keeps message boundaries, so one send is one report and no length prefix or
    // reassembly is needed.
    descriptor_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const machine::LocalSocketAddress address(socket);
    connected_ = descriptor_ >= 0 && address.usable() &&
                 ::connect(descriptor_, address.get(), address.length()) == 0;
}

HostConnection::~HostConnection() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool HostConnection::write(const std::vector<uint8_t>& report) {
    return ::send(descriptor_, report.data(), report.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(report.size());
}

std::optional<std::vector<uint8_t>> HostConnection::read(std::chrono::milliseconds timeout) {
    pollfd descriptor{descriptor_, POLLIN, 0};
    // A time-out (0) and a poll error (-1) both give none. A hang-up counts as ready, so it goes
    // on to recv, which returns 0 and so yields the empty report.
    if (::poll(&descriptor, 1, static_cast<int>(timeout.count())) != 1) {
        return std::nullopt;
    }
    std::vector<uint8_t> report(4096);
    const ssize_t length = ::recv(descriptor_, report.data(), report.size(), 0);
    report.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return report;
}

void HostConnection::shutdown() {
    ::shutdown(descriptor_, SHUT_RDWR);
}

Bytes& Bytes::u8(uint8_t value) {
    data_.push_back(value);
    return *this;
}

Bytes& Bytes::u16(uint16_t value) {
    // High byte first: 8080 is 0x1F90 and is appended as 1F 90.
    return u8(static_cast<uint8_t>(value >> 8)).u8(static_cast<uint8_t>(value));
}

Bytes& Bytes::u32(uint32_t value) {
    return u16(static_cast<uint16_t>(value >> 16)).u16(static_cast<uint16_t>(value));
}

Bytes& Bytes::text(std::string_view text) {
    data_.insert(data_.end(), text.begin(), text.end());
    return *this;
}

Bytes& Bytes::raw(const std::vector<uint8_t>& bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> wifiRequest(uint8_t family, uint8_t function, const Bytes& payload,
                                 std::optional<uint32_t> length) {
    std::vector<uint8_t> frame(kWifiFrameSize, 0);
    frame[0] = 0x69;
    frame[1] = 0x96;
    // A given length replaces the true one in the header alone, so a test can announce more or
    // less than it sends.
    const uint32_t value = length.value_or(static_cast<uint32_t>(payload.data().size()));
    frame[2] = static_cast<uint8_t>(value >> 24);
    frame[3] = static_cast<uint8_t>(value >> 16);
    frame[4] = static_cast<uint8_t>(value >> 8);
    frame[5] = static_cast<uint8_t>(value);
    frame[6] = family;
    frame[7] = function;
    // The payload must fit in the 2040 bytes after the header; the rest of the frame stays zero.
    std::copy(payload.data().begin(), payload.data().end(), frame.begin() + 8);
    return frame;
}

DeviceFrame readDeviceFrame(const std::vector<uint8_t>& report) {
    DeviceFrame frame;
    frame.reportSize = report.size();
    if (report.size() < 8) {
        return frame;
    }
    frame.deviceMagic = report[0] == 0x96 && report[1] == 0x69;
    frame.length = uint32_t{report[2]} << 24 | uint32_t{report[3]} << 16 |
                   uint32_t{report[4]} << 8 | report[5];
    frame.family = report[6];
    frame.function = report[7];
    // The announced length may exceed the report. With length 100 in a 16-byte report, 8 payload
    // bytes are kept while `length` still says 100.
    const size_t available = std::min<size_t>(frame.length, report.size() - 8);
    frame.payload.assign(report.begin() + 8, report.begin() + 8 + available);
    return frame;
}

uint16_t DeviceFrame::u16At(size_t offset) const {
    // Past the end the result is 0xFFFF, which a real field may hold too, so check `length` where
    // that matters.
    return offset + 2 <= payload.size()
               ? static_cast<uint16_t>(payload[offset] << 8 | payload[offset + 1])
               : 0xFFFF;
}

uint32_t DeviceFrame::u32At(size_t offset) const {
    return offset + 4 <= payload.size() ? uint32_t{u16At(offset)} << 16 | u16At(offset + 2)
                                        : 0xFFFFFFFF;
}

}  // namespace kestro::test
