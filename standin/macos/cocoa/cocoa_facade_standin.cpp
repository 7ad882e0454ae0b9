// The Cocoa facade on the simulated machine. The application runs the main thread's run loop
// (with the main dispatch queue on it); the workspace sees and starts processes of the
// machine's process table only; what a user would see (alerts, the splash image, the window
// level, applications opened) is recorded, one JSON object per line, in
// "<machine>/cocoa/events.jsonl" with the pid and name of the program that showed it. The
// system log is "<machine>/cocoa/system.log": one line a message, "<program>[<pid>]: <message>".
#include "cocoa_facade.h"

#include <CoreFoundation/CoreFoundation.h>
#include <dispatch/dispatch.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro_macos/bundle_launch.h"
#include "kestro_macos/path_mapping.h"

namespace cocoa {

namespace {

namespace fs = std::filesystem;
using kestro::macos::toHostPath;
using kestro::macos::toMacPath;

ApplicationDelegate* runningDelegate = nullptr;

fs::path ownExecutable() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

fs::path hostBundle() {
    const fs::path executable = ownExecutable();
    return kestro::macos::bundleOfExecutable(executable).value_or(executable.parent_path());
}

// Appends `line` to the machine's file `name` in its "cocoa" folder; nothing without a machine.
void appendLine(const std::string& name, const std::string& line) {
    const auto machine = kestro::machine::currentMachine();
    if (!machine->hasFolder()) {
        return;
    }
    const fs::path folder = machine->root() / "cocoa";
    std::error_code error;
    fs::create_directories(folder, error);
    // One write of a whole line in append mode: lines of programs side by side never mix.
    const int descriptor =
        ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        const ssize_t written = ::write(descriptor, line.data(), line.size());
        (void)written;
        ::close(descriptor);
    }
}

void record(nlohmann::json event) {
    event["pid"] = ::getpid();
    event["program"] = ownExecutable().filename().string();
    appendLine("events.jsonl",
               event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

// `"key" = "value";` lines of a strings file, with \" and \\ escapes.
std::optional<std::string> stringsValue(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    const std::string start = "\"" + key + "\"";
    while (std::getline(in, line)) {
        const size_t at = line.find(start);
        const size_t equals = at == std::string::npos ? at : line.find('=', at + start.size());
        const size_t open = equals == std::string::npos ? equals : line.find('"', equals);
        if (at != 0 || open == std::string::npos) {
            continue;
        }
        std::string value;
        for (size_t index = open + 1; index < line.size(); ++index) {
            if (line[index] == '\\' && index + 1 < line.size()) {
                value += line[++index];
            } else if (line[index] == '"') {
                return value;
            } else {
                value += line[index];
            }
        }
    }
    return std::nullopt;
}

}  // namespace

int applicationMain(ApplicationDelegate& delegate) {
    runningDelegate = &delegate;
    dispatch_async_f(dispatch_get_main_queue(), &delegate, [](void* context) {
        static_cast<ApplicationDelegate*>(context)->applicationDidFinishLaunching();
    });
    CFRunLoopRun();
    return 0;
}

void terminateApplication() {
    if (runningDelegate != nullptr) {
        runningDelegate->applicationWillTerminate();
    }
    std::fflush(nullptr);
    // The queues' threads may still run: the process ends without running static destructors
    // under them.
    std::_Exit(0);
}

std::string mainBundlePath() {
    return toMacPath(hostBundle());
}

std::string mainBundleExecutablePath() {
    return toMacPath(ownExecutable());
}

std::optional<std::string> mainBundleInfoString(const std::string& key) {
    return kestro::macos::bundleInfoString(hostBundle(), key);
}

std::optional<std::string> bundleResourcePath(const std::string& name, const std::string& type) {
    const fs::path resource =
        hostBundle() / "Contents" / "Resources" / (type.empty() ? name : name + "." + type);
    std::error_code error;
    if (!fs::exists(resource, error)) {
        return std::nullopt;
    }
    return toMacPath(resource);
}

std::string localizedString(const std::string& key) {
    const fs::path resources = hostBundle() / "Contents" / "Resources";
    for (const std::string& language : {preferredLanguages().front(), std::string("en")}) {
        if (auto value =
                stringsValue(resources / (language + ".lproj") / "Localizable.strings", key)) {
            return *value;
        }
    }
    return key;
}

std::string fileDisplayName(const std::string& path) {
    const fs::path name = fs::path(path).filename();
    return name.extension() == ".app" ? name.stem().string() : name.string();
}

std::string homeDirectory() {
    const auto machine = kestro::machine::currentMachine();
    return machine->hasFolder() ? toMacPath(machine->homeFolder()) : std::string();
}

void systemLog(const std::string& message) {
    appendLine("system.log", ownExecutable().filename().string() + "[" +
                                 std::to_string(::getpid()) + "]: " + message + "\n");
}

// The list that CoreFoundation gives, as NSLocale's is on macOS.
std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    CFArrayRef tags = CFLocaleCopyPreferredLanguages();
    for (CFIndex index = 0; index < CFArrayGetCount(tags); ++index) {
        char tag[64] = {};
        if (CFStringGetCString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(tags, index)), tag,
                               sizeof tag, kCFStringEncodingUTF8)) {
            languages.emplace_back(tag);
        }
    }
    CFRelease(tags);
    return languages;
}

std::vector<RunningApplication> runningApplications() {
    const auto machine = kestro::machine::currentMachine();
    std::vector<RunningApplication> running;
    for (const auto& process : kestro::machine::ProcessTable(*machine).list()) {
        RunningApplication application;
        application.processIdentifier = static_cast<pid_t>(process.pid);
        if (const auto bundle =
                kestro::macos::bundleOfExecutable(toHostPath(process.windowsPath))) {
            application.bundleIdentifier =
                kestro::macos::bundleInfoString(*bundle, "CFBundleIdentifier").value_or("");
        }
        running.push_back(std::move(application));
    }
    return running;
}

bool forceTerminate(pid_t processIdentifier) {
    const auto machine = kestro::machine::currentMachine();
    return processIdentifier > 0 && kestro::machine::ProcessTable(*machine).terminate(
                                        static_cast<uint32_t>(processIdentifier));
}

// Recorded once the start is done: whoever reads the record finds the application in the
// machine's process table.
bool launchApplication(const std::string& path) {
    const auto executable = kestro::macos::bundleExecutable(toHostPath(path));
    std::string error;
    const bool started = executable && kestro::macos::startMachineProgram(*executable, {}, error);
    record({{"event", "launch"}, {"path", path}, {"started", started}});
    return started;
}

void runModalAlert(const Alert& alert) {
    record({{"event", "alert"},
            {"icon", alert.iconPath},
            {"message", alert.messageText},
            {"informative", alert.informativeText},
            {"buttons", alert.buttons}});
}

void showImage(const std::string& imagePath, double width, double height) {
    record({{"event", "image"}, {"path", imagePath}, {"width", width}, {"height", height}});
}

void setWindowLevel(WindowLevel level) {
    record({{"event", "windowLevel"},
            {"level", level == WindowLevel::Floating ? "floating" : "normal"}});
}

}  // namespace cocoa
