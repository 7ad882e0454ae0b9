/*
 * Prints a server's transfers through its observer: one line when a body starts, then one per
 * completed tenth, with a mutex keeping lines from parallel connections whole.
 */
#include "transfer_log.h"

#include <iostream>
#include <mutex>

namespace kestro::services {

namespace {

constexpr uint64_t kSteps = 10;
constexpr uint64_t kPercentPerStep = 100 / kSteps;

}  // namespace

void printTransfers(HttpStandin& server) {
    server.observeTransfers([](const TransferStep& step) {
        static std::mutex printing;
        std::lock_guard lock(printing);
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

}  // namespace kestro::services
