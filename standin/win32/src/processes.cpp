#include "kestro_win32/processes.h"

#include <array>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "command_line.h"
#include "host_path_resolution.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/host_launch.h"
#include "kestro/machine/process_table.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/path_mapping.h"
#include "process_objects.h"
#include "utf16.h"

namespace kestro::win32 {

namespace {

namespace fs = std::filesystem;

// Exit code reported for a process that was killed, or ended without a code seen here.
constexpr DWORD kKilledExitCode = 1;

// How the host runs a stand-in executable: the host argv before the program's own arguments.
// A "#!" script runs through its interpreter, so that a script unpacked from an archive (which
// carries no execute permission) still runs; an ELF file runs when it is executable.
std::optional<std::vector<std::string>> hostLauncher(const fs::path& executable) {
    std::ifstream in(executable, std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    if (firstLine.starts_with("#!")) {
        std::vector<std::string> launcher;
        size_t at = 2;
        // The interpreter and at most one argument, as the kernel reads them.
        while (at < firstLine.size() && (firstLine[at] == ' ' || firstLine[at] == '\t')) {
            ++at;
        }
        const size_t end = firstLine.find_first_of(" \t\r", at);
        launcher.push_back(firstLine.substr(at, end == std::string::npos ? end : end - at));
        if (end != std::string::npos) {
            std::string argument = firstLine.substr(end + 1);
            while (!argument.empty() && (argument.back() == '\r' || argument.back() == ' ')) {
                argument.pop_back();
            }
            const size_t start = argument.find_first_not_of(" \t");
            if (start != std::string::npos) {
                launcher.push_back(argument.substr(start));
            }
        }
        launcher.push_back(executable.string());
        return launcher;
    }
    if (firstLine.starts_with("\x7f"
                              "ELF") &&
        ::access(executable.c_str(), X_OK) == 0) {
        return std::vector<std::string>{executable.string()};
    }
    return std::nullopt;
}

// Starts the host program in a process group of its own (so that terminating it also ends what
// it started), entered into the machine's table by `enter` before its first instruction; the
// host pid, or none with the thread error set. Throws what `enter` throws.
std::optional<int> spawnHost(std::vector<std::string> argv, const std::optional<fs::path>& folder,
                             const std::function<bool(int)>& enter) {
    int error = 0;
    const auto pid = machine::spawnInOwnProcessGroup(std::move(argv), folder, error, enter);
    if (!pid) {
        SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_BAD_EXE_FORMAT);
    }
    return pid;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Windows looks for "name.exe" when the program named on the command line has no extension.
std::string withExecutableExtension(std::string name) {
    const size_t lastSeparator = name.find_last_of("\\/");
    const size_t lastDot = name.find_last_of('.');
    if (lastDot == std::string::npos ||
        (lastSeparator != std::string::npos && lastDot < lastSeparator)) {
        name += ".exe";
    }
    return name;
}

BOOL createProcess(const std::optional<std::string>& applicationName,
                   const std::optional<std::string>& commandLine,
                   const std::optional<std::string>& currentDirectory,
                   LPPROCESS_INFORMATION information) {
    if (information == nullptr || (!applicationName && !commandLine)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::string line = commandLine ? *commandLine : *applicationName;
    const std::vector<std::string> arguments = splitCommandLine(line);
    const std::string program =
        applicationName ? *applicationName : withExecutableExtension(arguments[0]);
    const auto executable = resolveHostPath(program);
    std::error_code error;
    if (!executable || !fs::is_regular_file(*executable, error)) {
        return fail(ERROR_FILE_NOT_FOUND);
    }
    std::optional<fs::path> folder;
    if (currentDirectory) {
        folder = resolveHostPath(*currentDirectory);
        if (!folder || !fs::is_directory(*folder, error)) {
            return fail(ERROR_DIRECTORY);
        }
    }
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return fail(ERROR_PATH_NOT_FOUND);
    }
    const machine::ProcessTable table(*machine);

    machine::ProcessEntry entry;
    entry.imageName = executable->filename().string();
    entry.windowsPath = toWindowsPath(fs::absolute(*executable)).value_or(program);
    entry.commandLine = line;
    const auto enter = [&](std::optional<int> hostPid) {
        if (hostPid) {
            entry.host = machine::HostProcess::of(*hostPid);
        }
        entry = table.add(std::move(entry));
        return true;
    };
    std::optional<int> child;
    try {
        if (auto launcher = hostLauncher(*executable)) {
            launcher->insert(launcher->end(), arguments.begin() + 1, arguments.end());
            child = spawnHost(std::move(*launcher), folder, enter);
            if (!child) {
                return FALSE;
            }
        } else {
            enter(std::nullopt);
        }
    } catch (const std::exception&) {
        return fail(ERROR_ACCESS_DENIED);
    }
    information->hProcess = registerObject(std::make_shared<ProcessObject>(entry.pid, child));
    information->hThread = registerObject(std::make_shared<ThreadObject>());
    information->dwProcessId = entry.pid;
    // Machine pids are multiples of four; this keeps thread ids apart from them.
    information->dwThreadId = entry.pid + 2;
    return TRUE;
}

std::optional<std::string> narrow(const wchar_t* text) {
    return text ? std::optional<std::string>(fromUtf16Units(text)) : std::nullopt;
}

std::optional<std::string> copyOf(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// The exit code of a host child that has ended (and is collected here), if it has; `gone` when
// it is not (or no longer) a child of this process.
std::optional<DWORD> collectChild(int pid, int options, bool& gone) {
    int status = 0;
    const pid_t collected = ::waitpid(pid, &status, options);
    gone = collected < 0;
    if (collected != pid) {
        return std::nullopt;
    }
    return WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : kKilledExitCode;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                               LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR currentDirectory,
                               LPSTARTUPINFOW, LPPROCESS_INFORMATION processInformation) {
    return createProcess(narrow(applicationName), narrow(commandLine), narrow(currentDirectory),
                         processInformation);
}

extern "C" BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                               LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCSTR currentDirectory,
                               LPSTARTUPINFOA, LPPROCESS_INFORMATION processInformation) {
    return createProcess(copyOf(applicationName), copyOf(commandLine), copyOf(currentDirectory),
                         processInformation);
}

extern "C" BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    const auto object = lookup<ProcessObject>(process);
    if (!object) {
        return FALSE;
    }
    if (exitCode == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    static std::mutex mutex;  // one collector of each child
    std::lock_guard lock(mutex);
    // A child of this process is asked directly: its entry leaves the table as soon as it has
    // ended, before its exit code is collected.
    bool notOurChild = !object->hostChild();
    if (!object->exitCode && object->hostChild()) {
        object->exitCode = collectChild(*object->hostChild(), WNOHANG, notOurChild);
    }
    if (!object->exitCode && notOurChild) {
        const auto machine = kestro::machine::currentMachine();
        if (!kestro::machine::ProcessTable(*machine).find(object->machinePid())) {
            object->exitCode = kKilledExitCode;
        }
    }
    *exitCode = object->exitCode.value_or(STILL_ACTIVE);
    return TRUE;
}

extern "C" BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    const auto object = lookup<ProcessObject>(process);
    if (!object) {
        return FALSE;
    }
    const auto machine = kestro::machine::currentMachine();
    if (!kestro::machine::ProcessTable(*machine).terminate(object->machinePid())) {
        return fail(ERROR_ACCESS_DENIED);  // it has already ended
    }
    if (object->hostChild()) {
        bool notOurChild = false;
        collectChild(*object->hostChild(), 0, notOurChild);
    }
    object->exitCode = exitCode;
    return TRUE;
}

extern "C" DWORD GetCurrentThreadId(void) {
    return static_cast<DWORD>(::gettid());
}
