// "open -a <application> [--args <arguments>...]" of the simulated macOS machine: starts the
// application bundle's executable with the arguments, each exactly as given, as a process of
// the machine (recorded in its process table), and returns without waiting for it.
#include <cstdio>
#include <string>
#include <vector>

#include "kestro/machine/current_machine.h"
#include "kestro_macos/bundle_launch.h"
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
    std::string error;
    if (!kestro::macos::startMachineProgram(*executable, arguments, error)) {
        std::fprintf(stderr, "LSOpenURLsWithRole() failed for '%s' (%s)\n", application.c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
}
