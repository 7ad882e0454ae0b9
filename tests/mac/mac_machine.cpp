/*
 * Helpers with which the tests furnish a simulated Mac, start programs on it and read back what
 * happened. Bundles and agents are installed as files, and programs run either as a child process
 * owned by RunningProgram or through the macos functions and command-line tools. The results are
 * read from files under the machine's root: logs as text, and events as one JSON object per line.
 * The readers treat a file that does not exist as empty, so a test can poll before anything has
 * been written.
 */
#include "mac_machine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro_macos/bundle_launch.h"
#include "kestro_macos/system_tools.h"

extern char** environ;

namespace kestro::test {

namespace fs = std::filesystem;

// The name serves three times: as the folder's name, as the program's file name and as
// CFBundleExecutable, and the last two must agree for the program to be found. An existing program
// and property list are overwritten.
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

fs::path installWaitingBundle(const fs::path& folder, const std::string& name,
                              const std::string& identifier) {
    const fs::path script = folder / (name + ".program");
    fs::create_directories(folder);
    // With exec the shell is replaced by sleep, so the process that was started is the one that
    // waits, and a signal to its pid leaves no child behind.
    std::ofstream(script) << "#!/bin/sh\nexec sleep 600\n";
    // Set before the script is copied, since the copy in the bundle takes over its permissions and
    // must be executable.
    fs::permissions(script, fs::perms::owner_all);
    const fs::path bundle = installBundle(folder, name, script, identifier);
    fs::remove(script);
    return bundle;
}

fs::path installStartApp(const fs::path& folder) {
    const fs::path bundle = folder / "Launch Velmo.app";
    fs::create_directories(folder);
    fs::copy(fs::path(KESTRO_MAC_BUNDLES) / "Launch Velmo.app", bundle,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return bundle;
}

// Copies the application without overwriting, so a second call for the same home throws.
void installAgent(const fs::path& home) {
    const fs::path resources =
        fs::path(KESTRO_MAC_BUNDLES) / "Launch Velmo.app" / "Contents" / "Resources";
    fs::create_directories(home / "Library" / "Velmo");
    fs::copy(resources / "Pellwick.app", home / "Library" / "Velmo" / "Pellwick.app",
             fs::copy_options::recursive);
    std::string list = fileText(resources / "com.velmo.pellwick.plist");
    const std::string shippedHome = "/Users/brovant";
    // Changes each occurrence, so that the paths in the list point into the machine's home folder.
    // The search resumes where the replacement begins, so kMacHomeFolder must not contain the
    // shipped text.
    for (size_t at = list.find(shippedHome); at != std::string::npos;
         at = list.find(shippedHome, at)) {
        list.replace(at, shippedHome.size(), kMacHomeFolder);
    }
    fs::create_directories(home / "Library" / "LaunchAgents");
    std::ofstream(home / "Library" / "LaunchAgents" / "com.velmo.pellwick.plist") << list;
}

// Runs the executable through the machine tool, so pid_ is that of the tool. When the spawn fails
// the constructor throws and the destructor does not run, which is right because there is no child
// to end.
RunningProgram::RunningProgram(const fs::path& executable, const fs::path& log) {
    const std::string machineRoot = machine::currentMachine()->root().string();
    std::vector<std::string> argv{KESTRO_MACHINE_TOOL, "run", machineRoot, "--",
                                  executable.string()};
    // Points into the strings of argv, which must therefore stay unchanged until the spawn. The
    // closing null marks the end of the list.
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is opened first and standard error then made a copy of it. The other way
    // round, errors would go to the output of the test itself.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn returns the error number itself and takes pointers[0] as a path, without
    // searching PATH.
    const int failure =
        ::posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        throw std::runtime_error("cannot run " + executable.string());
    }
}

RunningProgram::~RunningProgram() {
    // A child that has been reaped must not be signalled, because its pid may by then belong to
    // another process. Otherwise the wait after the signal blocks until the child is gone.
    if (!hasEnded()) {
        ::kill(pid_, SIGTERM);  // passed on to the program's process group
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

bool RunningProgram::hasEnded() {
    // waitpid hands out a child's end only once, so the answer is remembered; a second call would
    // fail and look like a running child.
    if (ended_) {
        return true;
    }
    int status = 0;
    // With WNOHANG the result is 0 while the child runs and its pid once it has ended.
    ended_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
    return ended_;
}

uint32_t startBundle(const fs::path& bundle) {
    const auto executable = macos::bundleExecutable(bundle);
    // The message used when the bundle has no executable, as startMachineProgram is then not
    // called.
    std::string error = "no executable";
    const auto pid = executable ? macos::startMachineProgram(*executable, {}, error) : std::nullopt;
    if (!pid) {
        throw std::runtime_error("cannot start " + bundle.string() + ": " + error);
    }
    return *pid;
}

void logIn() {
    // The quotes keep a path with spaces in one piece. std::system returns only after the tool has
    // ended.
    if (std::system(("'" + macos::systemToolPath("login") + "' > /dev/null").c_str()) != 0) {
        throw std::runtime_error("kestro-macos-login failed");
    }
}

bool isRunning(uint32_t pid) {
    return machine::ProcessTable(*machine::currentMachine()).find(pid).has_value();
}

std::vector<uint32_t> processesNamed(const std::string& imageName) {
    std::vector<uint32_t> pids;
    for (const auto& process : machine::ProcessTable(*machine::currentMachine()).list()) {
        if (process.imageName == imageName) {
            pids.push_back(process.pid);
        }
    }
    return pids;
}

std::string plugWithTool(const fs::path& machineRoot, const std::string& shape,
                         const std::string& volume) {
    // std::system gives back only a status, so the tool's output goes through a file, which the
    // next call overwrites.
    const fs::path output = machineRoot / "plug-output.txt";
    const std::string command =
        std::string("'") + KESTRO_MACHINE_TOOL + "' plug '" + machineRoot.string() + "' " + shape +
        (volume.empty() ? "" : " --volume " + volume) + " > '" + output.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("kestro-machine plug failed");
    }
    std::string id = fileText(output);
    // Drops the line end after the id, as a shell's command substitution would.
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
        // With exceptions turned off a bad line gives a discarded value and is skipped, for
        // example an event that is only half written when the file is read.
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded()) {
            events.push_back(std::move(event));
        }
    }
    return events;
}

namespace {

std::vector<nlohmann::json> cocoaEvents(const fs::path& machineRoot, const std::string& kind) {
    std::vector<nlohmann::json> events;
    for (auto& event : recordedEvents(machineRoot / "cocoa" / "events.jsonl")) {
        // An event without this key counts as the empty kind. Each line has to be a JSON object,
        // since value() throws on anything else.
        if (event.value("event", "") == kind) {
            events.push_back(std::move(event));
        }
    }
    return events;
}

}  // namespace

// In the order in which the events were recorded, with repeated launches kept.
std::vector<std::string> openedApplications(const fs::path& machineRoot) {
    std::vector<std::string> paths;
    for (const auto& event : cocoaEvents(machineRoot, "launch")) {
        paths.push_back(event.value("path", ""));
    }
    return paths;
}

std::vector<nlohmann::json> shownAlerts(const fs::path& machineRoot) {
    return cocoaEvents(machineRoot, "alert");
}

fs::path systemLogFile(const fs::path& machineRoot) {
    return machineRoot / "cocoa" / "system.log";
}

size_t zraCloses(const fs::path& machineRoot) {
    size_t closes = 0;
    for (const auto& event : recordedEvents(machineRoot / "zra" / "events.jsonl")) {
        closes += event.value("event", "") == "close" ? 1 : 0;
    }
    return closes;
}

// False for a missing file, except that an empty text is found in any file, even a missing one.
bool contains(const fs::path& file, const std::string& text) {
    return fileText(file).find(text) != std::string::npos;
}

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kestro::test
