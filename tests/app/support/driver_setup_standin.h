// The driver setup program stand-in (standin/driver_setup) and the machine's record of opened
// web addresses, for tests of the missing-driver page's actions.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestro::test {

// Copies the stand-in to driver/KestroZiveDriver_setup.exe on the volume in `volumeFolder`.
void installDriverSetupStandin(const std::filesystem::path& volumeFolder);

// One start of the stand-in: its program file, arguments and current folder.
struct DriverSetupStart {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};

// The starts the stand-in recorded on the machine in `machineRoot`, in order.
std::vector<DriverSetupStart> driverSetupStarts(const std::filesystem::path& machineRoot);

// What was opened with the user's handlers (ShellExecute), one "operation\taddress" a line.
std::vector<std::string> openedAddresses(const std::filesystem::path& machineRoot);

}  // namespace kestro::test
