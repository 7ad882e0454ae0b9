// Collects a firmware file that the host sends in numbered chunks (index from 1, the whole file's
// size in every chunk). A chunk out of order or with a size that disagrees with the first one
// throws the partial file away, as a flash loader that lost its place would.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kestro::dongle {

class FirmwareImageReceiver {
  public:
    enum class Progress { Accepted, Complete, Rejected };

    // `chunk` is the chunk header (index, file size, two zero bytes) and the file bytes.
    Progress add(std::span<const uint8_t> chunk);
    // The complete file after add() returned Complete; the receiver is empty again afterwards.
    std::vector<uint8_t> takeImage();
    void reset();

  private:
    std::vector<uint8_t> image_;
    uint32_t expectedSize_ = 0;
    uint16_t nextIndex_ = 1;
    std::optional<std::vector<uint8_t>> complete_;
};

// The version an image names at its start ("version=a.b.c.d"); none when it names none.
std::optional<std::array<uint8_t, 4>> versionNamedBy(std::span<const uint8_t> image);

}  // namespace kestro::dongle
