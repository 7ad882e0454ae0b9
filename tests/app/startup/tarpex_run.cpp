/*
 * Copies the built tarpex into a folder and runs it as a child process through
 * KESTRO_MACHINE_TOOL, with a prepared environment and its output in a file. The constructor
 * spawns the child, so pid_ is the tool's process and not tarpex itself. running() is the poll
 * that the waits repeat; once it has reaped the child, status_ is final and collected_ keeps later
 * calls from waiting on that pid again.
 */
#include "tarpex_run.h"

#include "zra_standin.h"

#include "kestro/machine/machine.h"

#include <csignal>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kestro::test {

namespace fs = std::filesystem;

namespace {

// kestro-machine reports a program ended by a signal as 128 + the signal.
constexpr int kLastExitCode = 128;

std::vector<std::string> programEnvironment() {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        // Inherited values are dropped so that the entries added below are the only ones for these
        // two names. The "=" in each prefix spares longer names that merely begin the same way.
        if (!text.starts_with("LD_LIBRARY_PATH=") && !text.starts_with("QT_QPA_PLATFORM=")) {
            environment.emplace_back(text);
        }
    }
    environment.push_back(std::string("LD_LIBRARY_PATH=") + TARPEX_BUILD_FOLDER);
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

}  // namespace

void installTarpex(const fs::path& folder, const std::string& programName, bool withLibrary) {
    fs::create_directories(folder);
    fs::copy_file(TARPEX_PROGRAM, folder / programName, fs::copy_options::overwrite_existing);
    if (withLibrary) {
        fs::copy_file(TESSARO_LIBRARY, folder / fs::path(TESSARO_LIBRARY).filename(),
                      fs::copy_options::overwrite_existing);
    }
}

TarpexRun::TarpexRun(const fs::path& program, const std::vector<std::string>& arguments,
                     const fs::path& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Must follow the open above: descriptor 2 becomes a duplicate of the file already on 1, so
    // both streams share one offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: ending the run ends what it started too, and nothing else.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id, which lets end() address the group as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<std::string> environment = programEnvironment();
    std::vector<char*> environmentPointers;
    // Pointers are taken only once the vector is complete, because growing it could move the
    // strings.
    for (std::string& variable : environment) {
        environmentPointers.push_back(variable.data());
    }
    environmentPointers.push_back(nullptr);
    // A process of the machine, as a user starts it there: kestro-machine runs it and waits.
    const auto machineRoot = machine::Machine::currentRoot();
    if (!machineRoot) {
        throw std::runtime_error("tarpex runs on a machine: KESTRO_MACHINE is not set");
    }
    std::vector<std::string> argv{KESTRO_MACHINE_TOOL, "run", machineRoot->string(), "--",
                                  program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& argument : argv) {
        argvPointers.push_back(argument.data());
    }
    argvPointers.push_back(nullptr);

    // posix_spawn returns the error number itself, so errno is not consulted.
    const int error = posix_spawn(&pid_, KESTRO_MACHINE_TOOL, &actions, &attributes,
                                  argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        throw std::runtime_error("tarpex cannot be started: " + std::to_string(error));
    }
}

TarpexRun::~TarpexRun() {
    end();
}

bool TarpexRun::running() {
    // With WNOHANG, waitpid returns 0 while the child still runs; only a return of pid_ means that
    // status_ was filled.
    if (!collected_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
        collected_ = true;
    }
    return !collected_;
}

int TarpexRun::waitForExit(std::chrono::milliseconds timeout) {
    waitUntil([this] { return !running(); }, timeout);
    // A timeout leaves collected_ false. A program ended by SIGTERM (15) is reported as 143 and
    // gives -1, while 128 itself still counts as an ordinary exit code.
    if (!collected_ || !WIFEXITED(status_) || WEXITSTATUS(status_) > kLastExitCode) {
        return -1;
    }
    return WEXITSTATUS(status_);
}

bool TarpexRun::endedBySignal() {
    // running() comes first because it reaps the child and fills status_.
    return !running() && WIFEXITED(status_) && WEXITSTATUS(status_) > kLastExitCode;
}

void TarpexRun::end() {
    if (collected_) {
        return;
    }
    // kestro-machine passes the signal on to the program's group and reports its end.
    ::kill(pid_, SIGTERM);
    // After ten seconds without an end, SIGKILL goes to the whole group, since the tool cannot
    // catch it and pass it on.
    if (!waitUntil([this] { return !running(); }, std::chrono::seconds(10))) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        collected_ = true;
    }
}

}  // namespace kestro::test
