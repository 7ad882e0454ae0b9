/*
 * Forwards each question about the host to the simulated machine's helpers. Pauses and time limits
 * share one clock conversion, so they stay in proportion.
 */
#include <string_view>
#include <thread>

#include "core/zra_application.h"
#include "host_environment.h"
#include "kestro/machine/machine_clock.h"
#include "kestro_macos/path_mapping.h"
#include "kestro_macos/system_tools.h"
#include "kestro_macos/temporary_folder.h"

namespace mac {

std::filesystem::path hostPath(std::string_view macPath) {
    return kestro::macos::toHostPath(macPath);
}

// The product's socket lies in "/tmp/"; the machine's temporary folder takes its place.
std::string controlSocketPath() {
    const std::string_view path = zra::kControlSocketPath;
    // Keeps the part after the last slash: "/tmp/name" gives "name".
    return kestro::macos::temporarySocketPath(path.substr(path.rfind('/') + 1));
}

std::string openToolPath() {
    return kestro::macos::systemToolPath("open");
}

void pauseFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(hostDuration(duration));
}

std::chrono::milliseconds hostDuration(std::chrono::milliseconds duration) {
    // Rounded up, so a short positive wait does not shrink to nothing: 0.2 ms becomes 1 ms.
    return std::chrono::ceil<std::chrono::milliseconds>(
        kestro::machine::MachineClock::toHost(duration));
}

}  // namespace mac
