// kestro-machine: creates and changes simulated machines from the command line, and runs
// programs inside them.
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"
#include "machine_run.h"

namespace km = kestro::machine;

namespace {

// Returns 2 so that a caller can end with "return usage()"; failures while a command runs give 1
// instead. The shape list comes from the table in topology.cpp, so a new row shows up here by
// itself.
int usage() {
    std::cerr << "usage:\n"
                 "  kestro-machine create DIR\n"
                 "  kestro-machine plug DIR SHAPE [--drive X:] [--volume NAME] [--serial TEXT]"
                 " [--no-serial] [--behind-hub N]\n"
                 "  kestro-machine unplug DIR ID\n"
                 "  kestro-machine show DIR\n"
                 "  kestro-machine run DIR -- PROGRAM [ARGUMENTS...]\n"
                 "  kestro-machine stop DIR\n"
                 "shapes:";
    for (auto name : km::shapeNames()) {
        std::cerr << ' ' << name;
    }
    std::cerr << '\n';
    return 2;
}

// Takes the words after DIR, with the shape first. The whole command line is parsed before the
// machine is loaded, so a mistake in it ends the command early.
int plugCommand(const std::string& dir, const std::vector<std::string>& args) {
    if (args.empty()) {
        return usage();
    }
    auto shape = km::shapeFromName(args[0]);
    if (!shape) {
        std::cerr << "kestro-machine: unknown shape " << args[0] << '\n';
        return usage();
    }
    km::PlugOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // The one flag without a value, so it is handled before the check that another word
        // follows.
        if (flag == "--no-serial") {
            options.withoutSerial = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "kestro-machine: " << flag << " needs a value\n";
            return 2;
        }
        // Advances i past the value, so the loop continues with the next flag. A repeated flag
        // overwrites the earlier value.
        const std::string& value = args[++i];
        if (flag == "--drive") {
            options.drive = value;
        } else if (flag == "--volume") {
            options.volume = value;
        } else if (flag == "--serial") {
            options.serial = value;
        } else if (flag == "--behind-hub") {
            // Text that does not start with a number makes stoi throw, which main() reports with
            // status 1. The range of 0 to 5 is checked in plug().
            options.behindHubs = std::stoi(value);
        } else {
            std::cerr << "kestro-machine: unknown option " << flag << '\n';
            return usage();
        }
    }
    km::Machine machine = km::Machine::load(dir);
    km::PlugResult result = km::plug(machine, *shape, options);
    // Reached only when plug() returns: an exception from it goes to main(), and this command does
    // not save the partly changed machine.
    machine.save();
    // The plug id stands alone on standard output, so a script can capture it; the show command
    // prints the same id after the word "plug".
    std::cout << result.plugId << '\n';
    return 0;
}

int unplugCommand(const std::string& dir, const std::string& id) {
    km::Machine machine = km::Machine::load(dir);
    // With an unknown id the command ends with status 1 and does not save.
    if (!machine.removePlugged(id)) {
        std::cerr << "kestro-machine: no plugged device " << id << '\n';
        return 1;
    }
    machine.save();
    return 0;
}

// Pads to four digits, so 0x781 prints as 0781. A 16-bit value needs at most four, which fit the
// buffer with the terminator.
std::string hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// Prints one line for each node of interest and then one for each volume. Disks, storage
// controllers and USB interfaces get no line of their own, so a SATA disk appears only through its
// volume. A "-" stands in for a missing serial, disk or drive.
int showCommand(const std::string& dir) {
    const km::Machine machine = km::Machine::load(dir);
    std::cout << "machine " << machine.root().string() << " time-factor " << machine.timeFactor()
              << '\n';
    for (const km::Node& node : machine.nodes()) {
        if (node.kind == km::NodeKind::HostController) {
            std::cout << "controller " << node.id << " HCD" << node.hcdIndex << '\n';
        } else if (node.kind == km::NodeKind::UsbDevice || node.kind == km::NodeKind::Hub) {
            if (node.port == 0) {
                continue;  // root hub
            }
            std::cout << (node.kind == km::NodeKind::Hub ? "hub " : "device ") << node.id
                      << " plug " << node.plugId << " port " << node.port << " on " << node.parent
                      << " usb " << hex4(node.vendorId) << ':' << hex4(node.productId) << " serial "
                      << node.serial.value_or("-") << '\n';
        } else if (node.kind == km::NodeKind::Hid) {
            std::cout << "hid " << node.id << " plug " << node.plugId << " usb "
                      << hex4(node.vendorId) << ':' << hex4(node.productId) << " reports "
                      << node.inputReportLength << '/' << node.outputReportLength << " path "
                      << node.hidPath << '\n';
        }
    }
    for (const km::Volume& volume : machine.volumes()) {
        const km::Node* disk = machine.find(volume.diskId);
        std::cout << "volume " << volume.name << " plug " << (disk ? disk->plugId : "-")
                  << " drive " << (volume.drive.empty() ? "-" : volume.drive) << " bsd "
                  << volume.bsdName << " folder " << machine.volumeFolder(volume).string() << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        return usage();
    }
    const std::string command = args[0];
    const std::string dir = args[1];
    try {
        // Most commands ask for an exact number of words; any other number matches no branch and
        // falls through to the usage text at the end.
        if (command == "create" && args.size() == 2) {
            km::Machine::create(dir);
            return 0;
        }
        if (command == "plug") {
            // No upper limit here, because plugCommand() checks its own words, including a missing
            // shape.
            return plugCommand(dir, {args.begin() + 2, args.end()});
        }
        if (command == "unplug" && args.size() == 3) {
            return unplugCommand(dir, args[2]);
        }
        if (command == "show" && args.size() == 2) {
            return showCommand(dir);
        }
        // The words are run, DIR, -- and the program, so more than three means that at least a
        // program is named. The value runInMachine() returns becomes the exit status of this tool.
        if (command == "run" && args.size() > 3 && args[2] == "--") {
            return km::runInMachine(dir, {args.begin() + 3, args.end()});
        }
        if (command == "stop" && args.size() == 2) {
            // Prints how many processes were ended; 0 is a normal result and still gives status 0.
            std::cout << km::stopMachineProcesses(dir) << '\n';
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "kestro-machine: " << error.what() << '\n';
        return 1;
    }
    return usage();
}
