/*
 * Gives the server programs their shared behaviour: reading the rate option, pacing and printing
 * transfers, and staying alive until standard input ends. takeRateOption shortens the argument
 * list, so it runs before the remaining arguments are counted.
 */
#include "standin_program.h"

#include <iostream>
#include <mutex>

namespace kestro::services {

namespace {

constexpr uint64_t kSteps = 10;
constexpr uint64_t kPercentPerStep = 100 / kSteps;

}  // namespace

std::optional<uint64_t> takeRateOption(std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front() != "--rate") {
        return 0;
    }
    if (arguments.size() < 2) {
        return std::nullopt;
    }
    const std::string text = arguments[1];
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    // At most 12 digits, which keeps stoull from overflowing.
    if (text.empty() || text.size() > 12 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoull(text);
}

void serveVisibly(HttpStandin& server, uint64_t bytesPerSecond) {
    server.paceBodies(bytesPerSecond);
    server.observeTransfers([](const TransferStep& step) {
        static std::mutex printing;
        std::lock_guard lock(printing);
        // Only the opening step has after at 0, so an empty body returns here and never reaches
        // the divisions by length.
        if (step.after == 0) {
            std::cout << "answer " << step.target << ' ' << step.length << std::endl;
            return;
        }
        // Every tenth of the body that this step completed.
        for (uint64_t tenth = step.before * kSteps / step.length + 1;
             tenth <= step.after * kSteps / step.length; ++tenth) {
            std::cout << "sent " << step.target << ' ' << tenth * kPercentPerStep << '%'
                      << std::endl;
        }
    });
}

void waitForInputEnd() {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

}  // namespace kestro::services
