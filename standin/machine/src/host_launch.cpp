#include "kestro/machine/host_launch.h"

#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace kestro::machine {

std::optional<int> spawnInOwnProcessGroup(std::vector<std::string> argv,
                                          const std::optional<std::filesystem::path>& folder,
                                          int& error) {
    if (argv.empty()) {
        error = EINVAL;
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (folder) {
        posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
    }
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    error = ::posix_spawnp(&pid, pointers[0], &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace kestro::machine
