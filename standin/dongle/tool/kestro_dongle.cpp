// kestro-dongle: serves the HID interfaces of one plugged device of a simulated machine until
// the device is unplugged from the machine or the program is told to stop.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <thread>

#include "kestro/dongle/dongle.h"
#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

void printReport(const char* interfaceName, std::span<const uint8_t> report) {
    std::printf("%s output", interfaceName);
    for (size_t i = 0; i < report.size() && i < 16; ++i) {
        std::printf(" %02x", report[i]);
    }
    std::printf(report.size() > 16 ? " ... (%zu bytes)\n" : "\n", report.size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kestro-dongle MACHINE_DIR PLUG_ID\n";
        return 2;
    }
    namespace km = kestro::machine;
    try {
        const km::Machine machine = km::Machine::load(argv[1]);
        auto device = km::findPlugged(machine, argv[2]);
        if (!device || device->hidIds.empty()) {
            std::cerr << "kestro-dongle: " << argv[2]
                      << " is no plugged device with HID interfaces\n";
            return 1;
        }
        std::signal(SIGTERM, requestStop);
        std::signal(SIGINT, requestStop);
        kestro::dongle::Dongle dongle(
            machine, *device,
            {.keypadOutput = [](auto report) { printReport("keypad", report); },
             .wifiOutput = [](auto report) { printReport("wifi", report); }});
        std::printf("serving %s\n", argv[2]);
        std::fflush(stdout);
        // The device leaves when its nodes leave the description (kestro-machine unplug).
        while (stopRequested == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            try {
                if (!km::findPlugged(km::Machine::load(argv[1]), argv[2])) {
                    std::printf("unplugged %s\n", argv[2]);
                    break;
                }
            } catch (const std::exception&) {
                // The description is being replaced; look again on the next turn.
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "kestro-dongle: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
