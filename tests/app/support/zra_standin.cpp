#include "zra_standin.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro/zra/zra_package.h"

namespace kestro::test {

namespace fs = std::filesystem;

namespace {

constexpr char kInstallFolderName[] = "kestroZiveZra";
constexpr auto kPollInterval = std::chrono::milliseconds(10);

void copyProgram(const fs::path& target) {
    fs::create_directories(target.parent_path());
    // A copy that still runs keeps its old file; the new one takes the name.
    fs::remove(target);
    fs::copy_file(KESTRO_ZRA_STANDIN_PROGRAM, target);
}

void writeText(const fs::path& path, const std::string& text, std::ios::openmode mode = {}) {
    std::ofstream out(path, std::ios::binary | mode);
    out << text;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

fs::path zraStandinProgram() {
    return KESTRO_ZRA_STANDIN_PROGRAM;
}

fs::path installZraStandin(const fs::path& dataFolder, const std::string& version,
                           ZraInstallForm form) {
    const fs::path installFolder = dataFolder / kInstallFolderName;
    if (form == ZraInstallForm::WindowsExecutable) {
        const fs::path executable = installFolder / "Orbalo.exe";
        copyProgram(executable);
        // The version resource of a stand-in executable: a marker line anywhere in the file.
        writeText(executable, "\n" + zra::versionResourceLine(version), std::ios::app);
        return executable;
    }
    const fs::path contents = installFolder / "Orbalo.app" / "Contents";
    const fs::path executable = contents / "MacOS" / "Orbalo";
    copyProgram(executable);
    writeText(contents / "Info.plist", zra::bundleInfoPlist(version));
    writeText(contents / "appVersion", version + "\n");
    return executable;
}

std::vector<ZraStart> zraStarts(const fs::path& machineRoot) {
    std::vector<ZraStart> starts;
    std::ifstream in(machineRoot / "zra" / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || event.value("event", "") != "start") {
            continue;
        }
        starts.push_back(
            {event.value("pid", 0), event.value("arguments", std::vector<std::string>{})});
    }
    return starts;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

void endMachineProcesses() {
    const auto machine = machine::currentMachine();
    const machine::ProcessTable table(*machine);
    // A stand-in records its start before the tool that started it has listed it in the
    // process table: wait until every stand-in that still runs is listed, so that none is left
    // running after the test (holding the test's output open).
    waitUntil([&] {
        const std::vector<machine::ProcessEntry> listed = table.list();
        for (const ZraStart& start : zraStarts(machine->root())) {
            const auto host = machine::HostProcess::of(start.pid);
            const bool inTable = std::any_of(listed.begin(), listed.end(), [&](const auto& entry) {
                return entry.host && entry.host->pid == start.pid;
            });
            if (host && host->isRunning() && !inTable) {
                return false;
            }
        }
        return true;
    });
    for (const machine::ProcessEntry& process : table.list()) {
        table.terminate(process.pid);
    }
}

}  // namespace kestro::test
