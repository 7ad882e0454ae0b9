// "open -a <application> [--args <arguments>...]" of the simulated macOS machine: starts the
// application bundle's executable with the arguments, each exactly as given, as a process of
// the machine (recorded in its process table), and returns without waiting for it.
#include <cstdio>
#include <string>
#include <vector>

#include "bundle_launch.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/host_launch.h"
#include "kestro/machine/process_table.h"
#include "kestro_macos/path_mapping.h"

namespace {

int usage() {
    std::fprintf(stderr, "Usage: open -a <application> [--args arguments...]\n");
    return 1;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string application;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-a" && i + 1 < argc) {
            application = withoutTrailingSlashes(argv[++i]);
        } else if (word == "--args") {
            arguments.assign(argv + i + 1, argv + argc);
            break;
        } else {
            return usage();
        }
    }
    if (application.empty()) {
        return usage();
    }
    const auto machine = kestro::machine::currentMachine();
    const auto executable = kestro::macos::bundleExecutable(kestro::macos::toHostPath(application));
    if (!machine->hasFolder() || !executable) {
        std::fprintf(stderr, "Unable to find application named '%s'\n", application.c_str());
        return 1;
    }
    std::vector<std::string> command{executable->string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string commandLine;
    for (const std::string& part : command) {
        commandLine += (commandLine.empty() ? "" : " ") + part;
    }
    int error = 0;
    const auto pid =
        kestro::machine::spawnInOwnProcessGroup(std::move(command), std::nullopt, error);
    if (!pid) {
        std::fprintf(stderr, "LSOpenURLsWithRole() failed for '%s' (%d)\n", application.c_str(),
                     error);
        return 1;
    }
    kestro::machine::ProcessEntry entry;
    entry.imageName = executable->filename().string();
    entry.windowsPath = kestro::macos::toMacPath(*executable);
    entry.commandLine = commandLine;
    entry.host = kestro::machine::HostProcess::of(*pid);
    try {
        kestro::machine::ProcessTable(*machine).add(entry);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "open: %s\n", failure.what());
        return 1;
    }
    return 0;
}
