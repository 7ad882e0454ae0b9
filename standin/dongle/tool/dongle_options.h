// Command line of kestro-dongle: the machine, the plugged device and the firmware's initial
// state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestro/dongle/dongle_firmware.h"

namespace kestro::dongle {

struct DongleOptions {
    std::string machineFolder;
    std::string plugId;
    DongleSetup setup;
};

inline constexpr const char* kDongleUsage =
    "usage: kestro-dongle MACHINE_DIR PLUG_ID [options]\n"
    "  --network SSID            stored access point, joined when plugged in\n"
    "  --password TEXT           its password\n"
    "  --security N              its security mode (default: 3 with a password, else 0)\n"
    "  --receiver A.B.C.D        the receiver's address (default 192.168.43.1)\n"
    "  --disconnected            do not join when plugged in\n"
    "  --map [A.B.C.D:]PORT=LOOPBACK_PORT\n"
    "                            the receiver's PORT leads to LOOPBACK_PORT on 127.0.0.1\n"
    "  --scan STRENGTH:SECURITY:SSID   a network of the scan list (repeatable)\n"
    "  --general NAME=VALUE      a general data item (repeatable)\n"
    "  --module NAME             module name (default: by the product id)\n"
    "  --version A.B.C.D         firmware version\n"
    "  --version-after-update A.B.C.D   version reported after a firmware image\n";

// The options of `arguments` (without the program name); none with `error` set when they are
// wrong.
std::optional<DongleOptions> parseDongleOptions(const std::vector<std::string>& arguments,
                                                std::string& error);

}  // namespace kestro::dongle
