/*
 * Answers with the system's own values: paths and durations pass through unchanged, so a
 * millisecond of the program's time is a millisecond of the host's.
 */
#include <thread>

#include "core/zra_application.h"
#include "host_environment.h"

namespace mac {

std::filesystem::path hostPath(std::string_view macPath) {
    return std::filesystem::path(macPath);
}

std::string controlSocketPath() {
    return zra::kControlSocketPath;
}

std::string openToolPath() {
    return "/usr/bin/open";
}

void pauseFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::chrono::milliseconds hostDuration(std::chrono::milliseconds duration) {
    return duration;
}

}  // namespace mac
