#include "driver_setup_standin.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace kestro::test {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

void installDriverSetupStandin(const fs::path& volumeFolder) {
    const fs::path target = volumeFolder / "driver" / "KestroZiveDriver_setup.exe";
    fs::create_directories(target.parent_path());
    fs::copy_file(KESTRO_DRIVER_SETUP_STANDIN_PROGRAM, target,
                  fs::copy_options::overwrite_existing);
}

std::vector<DriverSetupStart> driverSetupStarts(const fs::path& machineRoot) {
    std::vector<DriverSetupStart> starts;
    for (const std::string& line : linesOf(machineRoot / "driver-setup" / "starts.jsonl")) {
        // With exceptions turned off, a line that is not valid JSON, such as a half-written one,
        // comes back as a discarded value and is skipped.
        const auto start = nlohmann::json::parse(line, nullptr, false);
        if (start.is_discarded()) {
            continue;
        }
        starts.push_back({start.value("program", ""),
                          start.value("arguments", std::vector<std::string>{}),
                          start.value("folder", "")});
    }
    return starts;
}

std::vector<std::string> openedAddresses(const fs::path& machineRoot) {
    return linesOf(machineRoot / "opened.txt");
}

}  // namespace kestro::test
