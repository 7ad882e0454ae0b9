#include "kestro/machine/host_launch.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace kestro::machine {

namespace {

namespace fs = std::filesystem;

// The exit code of a child that could not start its program.
constexpr int kCannotStart = 127;

// The file that `name` starts: itself when it holds a "/", else the first executable of that
// name on PATH; none with `error` set when there is none.
std::optional<std::string> programFile(const std::string& name, int& error) {
    const auto executable = [&](const std::string& path) {
        if (::access(path.c_str(), X_OK) == 0) {
            return true;
        }
        error = errno;
        return false;
    };
    if (name.find('/') != std::string::npos) {
        return executable(name) ? std::optional<std::string>(name) : std::nullopt;
    }
    error = ENOENT;
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t end = std::min(folders.find(':'), folders.size());
        const std::string folder(folders.substr(0, end));
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (executable(candidate)) {
            return candidate;
        }
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    error = ENOENT;
    return std::nullopt;
}

// The child's part, between fork and exec: only calls that are safe after a fork of a process
// with threads.
[[noreturn]] void startAtGate(const char* program, char* const* arguments, const char* folder,
                              int gate) {
    ::setpgid(0, 0);
    char go = 0;
    const bool admitted = ::read(gate, &go, 1) == 1;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (admitted && (folder == nullptr || ::chdir(folder) == 0)) {
        ::execve(program, arguments, environ);
    }
    ::_exit(kCannotStart);
}

}  // namespace

std::optional<int> spawnInOwnProcessGroup(std::vector<std::string> argv,
                                          const std::optional<fs::path>& folder, int& error,
                                          const std::function<bool(int pid)>& admit) {
    if (argv.empty()) {
        error = EINVAL;
        return std::nullopt;
    }
    const auto program = programFile(argv[0], error);
    if (!program) {
        return std::nullopt;
    }
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    const std::string folderText = folder ? folder->string() : std::string();
    // A socket pair, not a pipe: opening a gate whose program has already been ended must not
    // raise SIGPIPE in the caller.
    int gate[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) != 0) {
        error = errno;
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = errno;
        ::close(gate[0]);
        ::close(gate[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(gate[1]);
        startAtGate(program->c_str(), pointers.data(), folder ? folderText.c_str() : nullptr,
                    gate[0]);
    }
    ::setpgid(pid, pid);  // also here, so the group exists before anyone signals it
    ::close(gate[0]);
    const auto refuse = [&] {
        ::close(gate[1]);  // the program ends at the closed gate
        ::waitpid(pid, nullptr, 0);
    };
    bool admitted = true;
    try {
        admitted = !admit || admit(pid);
    } catch (...) {
        refuse();
        throw;
    }
    if (!admitted) {
        refuse();
        error = ECANCELED;
        return std::nullopt;
    }
    const char go = 1;
    ::send(gate[1], &go, 1, MSG_NOSIGNAL);
    ::close(gate[1]);
    return pid;
}

}  // namespace kestro::machine
