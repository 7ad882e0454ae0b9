#include "mac_machine.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/host_launch.h"
#include "kestro_macos/bundle_launch.h"

namespace kestro::test {

namespace fs = std::filesystem;

fs::path installBundle(const fs::path& folder, const std::string& name, const fs::path& program,
                       const std::string& identifier) {
    const fs::path bundle = folder / (name + ".app");
    fs::create_directories(bundle / "Contents" / "MacOS");
    fs::copy_file(program, bundle / "Contents" / "MacOS" / name,
                  fs::copy_options::overwrite_existing);
    std::ofstream(bundle / "Contents" / "Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleExecutable</key>\n\t<string>"
        << name << "</string>\n\t<key>CFBundleIdentifier</key>\n\t<string>" << identifier
        << "</string>\n</dict>\n</plist>\n";
    return bundle;
}

fs::path installZraBundle(const fs::path& folder, const std::string& name,
                          const std::string& identifier) {
    return installBundle(folder, name, KESTRO_ZRA_STANDIN_PROGRAM, identifier);
}

fs::path installStartApp(const fs::path& folder) {
    const fs::path bundle = folder / "Launch Velmo.app";
    fs::create_directories(folder);
    fs::copy(fs::path(KESTRO_MAC_BUNDLES) / "Launch Velmo.app", bundle,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return bundle;
}

uint32_t startWithLog(const fs::path& executable, const fs::path& log) {
    const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The child inherits standard output and error as they are while it is started.
    std::fflush(nullptr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedError = ::dup(STDERR_FILENO);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    std::string error;
    const auto pid = macos::startMachineProgram(executable, {}, error);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedError);
    ::close(file);
    if (!pid) {
        throw std::runtime_error("cannot start " + executable.string() + ": " + error);
    }
    return *pid;
}

std::string plugWithTool(const fs::path& machineRoot, const std::string& shape,
                         const std::string& volume) {
    const fs::path output = machineRoot / "plug-output.txt";
    const std::string command = std::string("'") + KESTRO_MACHINE_TOOL + "' plug '" +
                                machineRoot.string() + "' " + shape + " --volume " + volume +
                                " > '" + output.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("kestro-machine plug failed");
    }
    std::string id = fileText(output);
    while (!id.empty() && id.back() == '\n') {
        id.pop_back();
    }
    return id;
}

std::vector<nlohmann::json> recordedEvents(const fs::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded()) {
            events.push_back(std::move(event));
        }
    }
    return events;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kestro::test
