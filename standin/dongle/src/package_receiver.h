// Collects an application package that the host sends to a second-generation dongle: first an
// announcement (what to update, the firmware version, the folder names), then the package file in
// numbered blocks (number from 1, the whole file's size in every block). A block out of order or
// with a size that disagrees with the first one throws the partial file away.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::dongle {

class PackageReceiver {
  public:
    struct Announcement {
        bool updateApplication = false;
        bool updateFirmware = false;
        std::array<uint8_t, 4> firmwareVersion{};
        std::array<std::string, 3> names;  // application folder, "inf", firmware file
    };
    enum class Progress { Accepted, Complete, Rejected };

    // False (and nothing kept) for an announcement whose lengths do not fit its payload.
    bool announce(std::span<const uint8_t> payload);
    Progress add(std::span<const uint8_t> block);

    const std::optional<Announcement>& announcement() const { return announcement_; }
    // The complete file after add() returned Complete; empty again afterwards.
    std::vector<uint8_t> takePackage();

  private:
    void resetFile();

    std::optional<Announcement> announcement_;
    std::vector<uint8_t> file_;
    uint32_t expectedSize_ = 0;
    uint32_t nextBlock_ = 1;
    std::vector<uint8_t> complete_;
};

// Whether some entry of the zip archive `zip` has a name that begins with `prefix` (read from
// the local file headers).
bool zipHoldsEntryStartingWith(std::span<const uint8_t> zip, std::string_view prefix);

}  // namespace kestro::dongle
