// The streaming application stand-in. Installed as Orbalo.app/Contents/MacOS/Orbalo or as
// Orbalo.exe in the install folder "kestroZiveZra" of a data folder, it
//   - records its arguments (start_record.h),
//   - creates the run flag "appRunning~" in the data folder again, as the application does
//     once it runs,
//   - serves the control socket until asked to close.
// Settings from the environment, so that tests can run side by side:
//   KESTRO_ZRA_PROGRAM         the installed program file, when it is a launcher that started
//                              this program from elsewhere; default: this program's file
//   KESTRO_ZRA_CONTROL_SOCKET  the socket path; default: the machine's temporary folder (or
//                              /tmp without a machine) and "zra_backend_server_control_channel"
//   KESTRO_ZRA_TYPE            the type byte answered to get type (0-255); default 1
//   KESTRO_ZRA_REPLY           how get type is answered: normal (default), silent, closed,
//                              malformed or split (control_server.h)
//   KESTRO_ZRA_RUN_FLAG_DELAY_MS  a slow start: milliseconds before the run flag is created
//                              (0 to 60000); default 0
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "control_server.h"
#include "kestro/machine/current_machine.h"
#include "start_record.h"

namespace {

namespace fs = std::filesystem;

constexpr char kInstallFolderName[] = "kestroZiveZra";
constexpr char kRunFlagName[] = "appRunning~";
constexpr long kLongestRunFlagDelayMs = 60000;
constexpr char kSocketName[] = "zra_backend_server_control_channel";
constexpr int kDefaultType = 1;

// The data folder: the folder that holds the install folder this program lies in.
std::optional<fs::path> dataFolder() {
    std::error_code error;
    const char* launcher = std::getenv("KESTRO_ZRA_PROGRAM");
    const fs::path self = launcher && *launcher ? fs::absolute(launcher, error)
                                                : fs::read_symlink("/proc/self/exe", error);
    for (fs::path folder = self.parent_path(); !folder.empty() && folder != folder.root_path();
         folder = folder.parent_path()) {
        if (folder.filename() == kInstallFolderName) {
            return folder.parent_path();
        }
    }
    return std::nullopt;
}

std::string controlSocketPath() {
    if (const char* path = std::getenv("KESTRO_ZRA_CONTROL_SOCKET"); path && *path) {
        return path;
    }
    const auto machine = kestro::machine::currentMachine();
    const fs::path folder = machine->hasFolder() ? machine->tempFolder() : fs::path("/tmp");
    return (folder / kSocketName).string();
}

uint8_t answeredType() {
    const char* text = std::getenv("KESTRO_ZRA_TYPE");
    if (text == nullptr || *text == '\0') {
        return kDefaultType;
    }
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<uint8_t>(value < 0 || value > 255 ? kDefaultType : value);
}

kestro::zra::ReplyMode replyMode() {
    using kestro::zra::ReplyMode;
    const char* text = std::getenv("KESTRO_ZRA_REPLY");
    const std::string mode = text != nullptr ? text : "";
    if (mode == "silent") {
        return ReplyMode::Silent;
    }
    if (mode == "closed") {
        return ReplyMode::Closed;
    }
    if (mode == "malformed") {
        return ReplyMode::Malformed;
    }
    return mode == "split" ? ReplyMode::Split : ReplyMode::Normal;
}

// A slow start: the time before the run flag comes back.
std::chrono::milliseconds runFlagDelay() {
    const char* text = std::getenv("KESTRO_ZRA_RUN_FLAG_DELAY_MS");
    if (text == nullptr || *text == '\0') {
        return {};
    }
    const long value = std::strtol(text, nullptr, 10);
    return std::chrono::milliseconds(std::clamp(value, 0L, kLongestRunFlagDelayMs));
}

}  // namespace

int main(int argc, char** argv) {
    kestro::zra::recordEvent("start", std::vector<std::string>(argv + 1, argv + argc));
    kestro::zra::ControlServer server(controlSocketPath());
    if (const auto folder = dataFolder()) {
        std::this_thread::sleep_for(runFlagDelay());
        std::ofstream(*folder / kRunFlagName, std::ios::app);
    }
    if (!server.isListening()) {
        ::pause();  // runs without its socket until it is ended
        return 1;
    }
    server.serveUntilClosed(answeredType(), replyMode());
    kestro::zra::recordEvent("close");
    return 0;
}
