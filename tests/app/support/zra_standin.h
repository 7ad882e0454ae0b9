// The streaming application stand-in (standin/zra) for tests of the main program: installing
// it into a data folder as the program finds the application, reading what it recorded, and
// ending the processes that a test started on its machine.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestro::test {

enum class ZraInstallForm {
    MacBundle,          // kestroZiveZra/Orbalo.app with Info.plist and Contents/appVersion
    WindowsExecutable,  // kestroZiveZra/Orbalo.exe with its FileVersion resource
};

// The built stand-in program.
std::filesystem::path zraStandinProgram();

// Installs the stand-in as version `version` into the install folder of `dataFolder` (a host
// path); returns the installed executable.
std::filesystem::path installZraStandin(const std::filesystem::path& dataFolder,
                                        const std::string& version, ZraInstallForm form);

// One start of the stand-in on the current machine, with the arguments it received.
struct ZraStart {
    int pid = 0;
    std::vector<std::string> arguments;
};

// The starts the stand-in recorded on the machine in `machineRoot`, in order.
std::vector<ZraStart> zraStarts(const std::filesystem::path& machineRoot);

// Checks `condition` until it holds or `timeout` has passed; whether it held. The default bound
// is for events that come: a sanitized program started on a loaded machine may take tens of
// seconds to show its window, and the wait ends as soon as the event is there.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Ends every process of the current machine's process table.
void endMachineProcesses();

}  // namespace kestro::test
