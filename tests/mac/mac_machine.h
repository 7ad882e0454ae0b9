// The simulated macOS machine for the tests of quillane and pellwick: bundles installed into
// volumes and the home folder, programs started as machine processes with their output in a
// file, the user's login, dongles plugged with kestro-machine, and what the stand-ins recorded.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestro_test/temporary_machine.h"
#include "zra_standin.h"

namespace kestro::test {

// An application bundle `<folder>/<name>.app` whose executable is a copy of `program`, named
// `name`, with the bundle identifier `identifier`; returns the bundle.
std::filesystem::path installBundle(const std::filesystem::path& folder, const std::string& name,
                                    const std::filesystem::path& program,
                                    const std::string& identifier);

// The streaming application stand-in as `<folder>/<name>.app` with the given identifier.
std::filesystem::path installZraBundle(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& identifier);

// A bundle whose program only waits until it is ended (started with startBundle).
std::filesystem::path installWaitingBundle(const std::filesystem::path& folder,
                                           const std::string& name, const std::string& identifier);

// A copy of the start app bundle "Launch Velmo.app" (with the agent inside) in `folder`.
std::filesystem::path installStartApp(const std::filesystem::path& folder);

// The user's home folder as the macOS programs name it; it lies in the machine's home folder.
inline constexpr char kMacHomeFolder[] = "/Users/kestro";

// The agent and its launch-agent property list in `home` (the machine's home folder) as the
// start app installs them: the list's paths in the user's home folder, kMacHomeFolder.
void installAgent(const std::filesystem::path& home);

// A program run with `kestro-machine run` as a process of the current machine, its standard
// output and error going to `log`; ended (with what it started) when the object goes.
class RunningProgram {
  public:
    RunningProgram(const std::filesystem::path& executable, const std::filesystem::path& log);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool hasEnded();

  private:
    pid_t pid_ = 0;
    bool ended_ = false;
};

// Starts the bundle's program as a process of the current machine; the machine pid.
uint32_t startBundle(const std::filesystem::path& bundle);

// The user logs in: the launch agents in the home folder start (kestro-macos-login).
void logIn();

// Whether the process `pid` of the current machine still runs.
bool isRunning(uint32_t pid);

// The machine pids of the running processes whose program file is `imageName`.
std::vector<uint32_t> processesNamed(const std::string& imageName);

// Plugs a dongle of shape `shape` with `kestro-machine plug`, its volume named `volume` (none
// for a device without storage); its plug id.
std::string plugWithTool(const std::filesystem::path& machineRoot, const std::string& shape,
                         const std::string& volume);

// The lines of a JSON-lines record file that parse.
std::vector<nlohmann::json> recordedEvents(const std::filesystem::path& file);

// The application paths that programs of the machine opened through the workspace, in order.
std::vector<std::string> openedApplications(const std::filesystem::path& machineRoot);

// The alerts that programs of the machine showed, in order.
std::vector<nlohmann::json> shownAlerts(const std::filesystem::path& machineRoot);

// The system log of the machine: one line a message, "<program>[<pid>]: <message>".
std::filesystem::path systemLogFile(const std::filesystem::path& machineRoot);

// How many times the streaming application stand-in was asked to close.
size_t zraCloses(const std::filesystem::path& machineRoot);

std::string fileText(const std::filesystem::path& file);

bool contains(const std::filesystem::path& file, const std::string& text);

}  // namespace kestro::test
