// "kestro-macos-login": the user logs in on the simulated macOS machine. As the system does at
// login, every launch-agent property list in the user's "Library/LaunchAgents" whose RunAtLoad
// is true starts its program: `Program` (or, without it, the first of `ProgramArguments`) with
// `ProgramArguments` as its argument list, its standard output appended to `StandardOutPath`
// and its standard error to `StandardErrorPath` (discarded when a path is missing). Each runs
// as a process of the machine and is not awaited. The paths in the lists are macOS paths.
// Prints "<label> <machine pid>" for each agent started and ends with 1 when one could not be.
#include <CoreFoundation/CoreFoundation.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kestro/machine/current_machine.h"
#include "kestro_macos/bundle_launch.h"
#include "kestro_macos/path_mapping.h"

namespace {

namespace fs = std::filesystem;

struct LaunchAgent {
    std::string label;
    std::string program;
    std::vector<std::string> arguments;  // after the program's own name
    std::string standardOutPath;
    std::string standardErrorPath;
};

// The agent the property list describes; none when it is no dictionary, does not run at load
// or names no program.
std::optional<LaunchAgent> readAgent(const fs::path& file) {
    using kestro::macos::dictionaryValue;
    using kestro::macos::stringText;
    CFPropertyListRef list = kestro::macos::createPropertyListFromFile(file);
    if (list == nullptr) {
        return std::nullopt;
    }
    std::optional<LaunchAgent> agent;
    const auto dictionary = static_cast<CFDictionaryRef>(list);
    const void* runAtLoad = CFGetTypeID(list) == CFDictionaryGetTypeID()
                                ? dictionaryValue(dictionary, "RunAtLoad")
                                : nullptr;
    if (runAtLoad != nullptr && CFGetTypeID(runAtLoad) == CFBooleanGetTypeID() &&
        CFBooleanGetValue(static_cast<CFBooleanRef>(runAtLoad))) {
        LaunchAgent found;
        found.label =
            stringText(dictionaryValue(dictionary, "Label")).value_or(file.stem().string());
        std::vector<std::string> argv;
        const void* arguments = dictionaryValue(dictionary, "ProgramArguments");
        if (arguments != nullptr && CFGetTypeID(arguments) == CFArrayGetTypeID()) {
            const auto array = static_cast<CFArrayRef>(arguments);
            for (CFIndex index = 0; index < CFArrayGetCount(array); ++index) {
                argv.push_back(stringText(CFArrayGetValueAtIndex(array, index)).value_or(""));
            }
        }
        found.program = stringText(dictionaryValue(dictionary, "Program"))
                            .value_or(argv.empty() ? std::string() : argv.front());
        if (!argv.empty()) {
            argv.erase(argv.begin());  // the program's own name
        }
        found.arguments = std::move(argv);
        found.standardOutPath =
            stringText(dictionaryValue(dictionary, "StandardOutPath")).value_or("");
        found.standardErrorPath =
            stringText(dictionaryValue(dictionary, "StandardErrorPath")).value_or("");
        if (!found.program.empty()) {
            agent = std::move(found);
        }
    }
    CFRelease(list);
    return agent;
}

// The file that takes one of the agent's outputs, opened for appending; /dev/null without one.
int outputFile(const std::string& macPath) {
    const fs::path path =
        macPath.empty() ? fs::path("/dev/null") : kestro::macos::toHostPath(macPath);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

// Starts the agent with its outputs in place of this tool's; its machine pid.
std::optional<uint32_t> startAgent(const LaunchAgent& agent, int toolOut, int toolErr,
                                   std::string& error) {
    const int out = outputFile(agent.standardOutPath);
    const int err = outputFile(agent.standardErrorPath);
    if (out < 0 || err < 0) {
        error = "cannot open its output files";
        for (const int file : {out, err}) {
            if (file >= 0) {
                ::close(file);
            }
        }
        return std::nullopt;
    }
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(out);
    ::close(err);
    const auto pid = kestro::macos::startMachineProgram(kestro::macos::toHostPath(agent.program),
                                                        agent.arguments, error);
    ::dup2(toolOut, STDOUT_FILENO);
    ::dup2(toolErr, STDERR_FILENO);
    return pid;
}

}  // namespace

int main() {
    const auto machine = kestro::machine::currentMachine();
    if (!machine->hasFolder()) {
        std::fprintf(stderr, "kestro-macos-login: no simulated machine\n");
        return 1;
    }
    const fs::path folder = machine->homeFolder() / "Library" / "LaunchAgents";
    std::vector<fs::path> lists;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".plist") {
            lists.push_back(entry.path());
        }
    }
    std::sort(lists.begin(), lists.end());
    // This tool's own outputs, kept (and not inherited by the agents) while each agent's are
    // put in their place.
    std::fflush(nullptr);
    const int toolOut = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int toolErr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    int result = 0;
    for (const fs::path& list : lists) {
        const auto agent = readAgent(list);
        if (!agent) {
            continue;
        }
        std::string problem;
        const auto pid = startAgent(*agent, toolOut, toolErr, problem);
        if (pid) {
            std::printf("%s %u\n", agent->label.c_str(), *pid);
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "kestro-macos-login: %s: %s\n", agent->label.c_str(),
                         problem.c_str());
            result = 1;
        }
    }
    return result;
}
