// kestro-dongle: serves one plugged device of a simulated machine with the dongle firmware
// stand-in until the device is unplugged from the machine or the program is told to stop.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <thread>

#include "dongle_options.h"
#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace kd = kestro::dongle;
    namespace km = kestro::machine;
    std::string error;
    std::optional<kd::DongleOptions> options =
        kd::parseDongleOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "kestro-dongle: " << error << '\n' << kd::kDongleUsage;
        return 2;
    }
    try {
        const km::Machine machine = km::Machine::load(options->machineFolder);
        auto device = km::findPlugged(machine, options->plugId);
        if (!device || device->hidIds.empty()) {
            std::cerr << "kestro-dongle: " << options->plugId
                      << " is no plugged device with HID interfaces\n";
            return 1;
        }
        std::signal(SIGTERM, requestStop);
        std::signal(SIGINT, requestStop);
        kd::DongleFirmware dongle(machine, *device, std::move(options->setup));
        std::printf("serving %s\n", options->plugId.c_str());
        std::fflush(stdout);
        // The device leaves when its nodes leave the description (kestro-machine unplug); a
        // restart of the dongle takes them out for a while and does not count.
        while (stopRequested == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            try {
                const uint64_t phase = dongle.restartPhase();
                const bool listed =
                    km::findPlugged(km::Machine::load(options->machineFolder), options->plugId)
                        .has_value();
                const bool settled = phase % 2 == 0 && dongle.restartPhase() == phase;
                if (!listed && settled) {
                    std::printf("unplugged %s\n", options->plugId.c_str());
                    break;
                }
            } catch (const std::exception&) {
                // The description is being replaced; look again on the next turn.
            }
        }
    } catch (const std::exception& failure) {
        std::cerr << "kestro-dongle: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
