#include "machine_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kestro/machine/machine.h"
#include "kestro/machine/process_table.h"

namespace kestro::machine {

namespace fs = std::filesystem;

namespace {

constexpr int kCannotStart = 127;
constexpr int kSignalExitBase = 128;
constexpr int kPassedOnSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kStopChecks = 500;
constexpr auto kStopCheckInterval = std::chrono::milliseconds(10);

volatile std::sig_atomic_t programGroup = 0;

void passOn(int signal) {
    if (programGroup > 0) {
        ::kill(-programGroup, signal);
    }
}

// The program file that `argv0` names: itself when it holds a "/", else the first match on PATH.
fs::path programFile(const std::string& argv0) {
    if (argv0.find('/') != std::string::npos) {
        return fs::absolute(argv0);
    }
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / argv0;
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
        start = end + 1;
    }
    return argv0;
}

// The program's path as the machine shows it: on a volume with a drive letter the Windows path
// ("E:\tarpex\tarpex.exe"), else the host path.
std::string machinePathOf(const Machine& machine, const fs::path& program) {
    const Volume* volume = machine.volumeContaining(program);
    if (volume == nullptr || volume->drive.empty()) {
        return program.string();
    }
    std::string path = volume->drive;
    for (const fs::path& part : program.lexically_relative(machine.volumeFolder(*volume))) {
        path += '\\' + part.string();
    }
    return path;
}

std::string commandLineOf(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& argument : argv) {
        if (!line.empty()) {
            line += ' ';
        }
        const bool quoted =
            argument.empty() || argument.find_first_of(" \t\"") != std::string::npos;
        line += quoted ? '"' + argument + '"' : argument;
    }
    return line;
}

int waitForProgram(int pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return kCannotStart;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalExitBase + WTERMSIG(status);
}

}  // namespace

int runInMachine(const fs::path& folder, std::vector<std::string> argv) {
    const Machine machine = Machine::load(folder);
    ::setenv("KESTRO_MACHINE", fs::absolute(folder).c_str(), 1);
    const fs::path program = programFile(argv.at(0));
    ProcessEntry entry;
    entry.imageName = program.filename().string();
    entry.windowsPath = machinePathOf(machine, program);
    entry.commandLine = commandLineOf(argv);
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    // The signals wait until the program's group is known, so none is lost in between.
    sigset_t passed;
    sigset_t previous;
    sigemptyset(&passed);
    for (int signal : kPassedOnSignals) {
        sigaddset(&passed, signal);
        std::signal(signal, passOn);
    }
    sigprocmask(SIG_BLOCK, &passed, &previous);
    // The program waits at a gate until its entry is in the table: from its first instruction
    // on it is a process of the machine.
    int gate[2];
    if (::pipe2(gate, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        ::close(gate[1]);
        char go = 0;
        const bool admitted = ::read(gate[0], &go, 1) == 1;
        for (int signal : kPassedOnSignals) {
            std::signal(signal, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (admitted) {
            ::execvp(pointers[0], pointers.data());
        }
        ::_exit(kCannotStart);
    }
    ::setpgid(pid, pid);  // also here, so the group exists before anyone signals it
    ::close(gate[0]);
    entry.host = HostProcess::of(pid);
    try {
        ProcessTable(machine).add(std::move(entry));
    } catch (const std::exception& failure) {
        std::cerr << "kestro-machine: " << failure.what() << '\n';
        ::close(gate[1]);  // the program ends at the closed gate
        waitForProgram(pid);
        return kCannotStart;
    }
    programGroup = pid;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    // Once in the table the program can be ended by the machine before it passes the gate: the
    // write then fails, and must not end this process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const char go = 1;
    if (::write(gate[1], &go, 1) != 1) {
        ::kill(-pid, SIGKILL);
    }
    ::close(gate[1]);
    const int result = waitForProgram(pid);
    std::error_code error;
    if (result == kCannotStart && !fs::is_regular_file(program, error)) {
        std::cerr << "kestro-machine: no program " << program.string() << '\n';
    }
    return result;
}

int stopMachineProcesses(const fs::path& folder) {
    const ProcessTable table(Machine::load(folder));
    int count = 0;
    std::vector<HostProcess> ended;
    for (const ProcessEntry& process : table.list()) {
        if (!table.terminate(process.pid)) {
            continue;
        }
        ++count;
        if (process.host) {
            ended.push_back(*process.host);
        }
    }
    // Returns once they are gone (or after a bounded wait), so nothing runs on afterwards.
    for (int attempt = 0; attempt < kStopChecks; ++attempt) {
        if (std::none_of(ended.begin(), ended.end(),
                         [](const HostProcess& host) { return host.isRunning(); })) {
            break;
        }
        std::this_thread::sleep_for(kStopCheckInterval);
    }
    return count;
}

}  // namespace kestro::machine
