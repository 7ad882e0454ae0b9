// The driver setup program stand-in. Copied onto a dongle volume as
// driver/KestroZiveDriver_setup.exe, it records each start as one JSON line of
// "<machine>/driver-setup/starts.jsonl":
//   {"program":"/.../Volumes/KESTROZIVE/driver/KestroZiveDriver_setup.exe",
//    "arguments":[],"folder":"/..."}
// and ends with exit code 0. Without a machine it records nothing.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestro/machine/current_machine.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const auto machine = kestro::machine::currentMachine();
    if (!machine->hasFolder()) {
        return 0;
    }
    std::error_code error;
    const fs::path folder = machine->root() / "driver-setup";
    fs::create_directories(folder, error);
    const nlohmann::json start = {{"program", fs::read_symlink("/proc/self/exe", error).string()},
                                  {"arguments", std::vector<std::string>(argv + 1, argv + argc)},
                                  {"folder", fs::current_path(error).string()}};
    const std::string line =
        start.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // One write of a whole line, so starts side by side never mix.
    const int descriptor =
        ::open((folder / "starts.jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return 1;
    }
    const bool written =
        ::write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(descriptor);
    return written ? 0 : 1;
}
