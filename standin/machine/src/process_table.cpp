#include "kestro/machine/process_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace kestro::machine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFolder = "processes";
constexpr const char* kLockFile = ".lock";
constexpr const char* kSuffix = ".json";
// Machine pids are multiples of 4 from here, as Windows hands them out.
constexpr uint32_t kFirstPid = 1000;
constexpr uint32_t kPidStep = 4;

struct ProcStat {
    char state = '?';
    uint64_t startTime = 0;
};

// State and start time from /proc/<pid>/stat. The command name in parentheses may hold any
// character, so the fields are counted from the last ')'.
std::optional<ProcStat> readProcStat(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) {
        return std::nullopt;
    }
    // One line; read through the stream (not its buffer) so that a process ending during the
    // read fails the read instead of throwing.
    std::string text;
    if (!std::getline(in, text)) {
        return std::nullopt;
    }
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 1));
    ProcStat stat;
    fields >> stat.state;
    std::string skipped;
    for (int field = 4; field < 22; ++field) {  // fields 4..21
        fields >> skipped;
    }
    fields >> stat.startTime;
    if (!fields) {
        return std::nullopt;
    }
    return stat;
}

json toJson(const ProcessEntry& entry) {
    json out = {{"pid", entry.pid},
                {"imageName", entry.imageName},
                {"windowsPath", entry.windowsPath},
                {"commandLine", entry.commandLine}};
    if (entry.host) {
        out["hostPid"] = entry.host->pid;
        out["hostStartTime"] = entry.host->startTime;
    }
    return out;
}

std::optional<ProcessEntry> readEntry(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    try {
        const json data = json::parse(in);
        ProcessEntry entry;
        entry.pid = data.at("pid").get<uint32_t>();
        entry.imageName = data.at("imageName").get<std::string>();
        entry.windowsPath = data.at("windowsPath").get<std::string>();
        entry.commandLine = data.at("commandLine").get<std::string>();
        if (data.contains("hostPid")) {
            entry.host = HostProcess{data.at("hostPid").get<int>(),
                                     data.at("hostStartTime").get<uint64_t>()};
        }
        return entry;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

fs::path entryFile(const fs::path& folder, uint32_t pid) {
    return folder / (std::to_string(pid) + kSuffix);
}

// Serialises pid assignment between the programs of one machine.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
            if (fd_ >= 0) {
                ::close(fd_);
            }
            throw std::runtime_error("cannot lock the process table in " + folder.string());
        }
    }
    ~FolderLock() { ::close(fd_); }  // closing drops the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_;
};

bool stillRuns(const ProcessEntry& entry) {
    return !entry.host || entry.host->isRunning();
}

}  // namespace

std::optional<HostProcess> HostProcess::of(int pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    const auto stat = readProcStat(pid);
    if (!stat) {
        return std::nullopt;
    }
    return HostProcess{pid, stat->startTime};
}

bool HostProcess::isRunning() const {
    const auto stat = readProcStat(pid);
    // A zombie has ended; only its parent has not collected it yet.
    return stat && stat->startTime == startTime && stat->state != 'Z' && stat->state != 'X';
}

ProcessTable::ProcessTable(const Machine& machine) {
    if (machine.hasFolder()) {
        folder_ = machine.root() / kFolder;
    }
}

ProcessEntry ProcessTable::add(ProcessEntry entry) const {
    if (folder_.empty()) {
        throw std::runtime_error("the machine has no folder for its process table");
    }
    fs::create_directories(folder_);
    FolderLock lock(folder_);
    uint32_t pid = kFirstPid;
    while (fs::exists(entryFile(folder_, pid))) {
        pid += kPidStep;
    }
    entry.pid = pid;
    // Written beside and renamed, so readers never see half an entry.
    const fs::path temporary = folder_ / (std::to_string(pid) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << toJson(entry).dump() << '\n';
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, entryFile(folder_, pid));
    return entry;
}

std::vector<ProcessEntry> ProcessTable::list() const {
    std::vector<ProcessEntry> running;
    std::error_code error;
    if (folder_.empty() || !fs::is_directory(folder_, error)) {
        return running;
    }
    for (const auto& item : fs::directory_iterator(folder_, error)) {
        if (item.path().extension() != kSuffix) {
            continue;
        }
        auto entry = readEntry(item.path());
        if (!entry) {
            continue;
        }
        if (stillRuns(*entry)) {
            running.push_back(std::move(*entry));
        } else {
            std::error_code ignored;  // another reader may have dropped it first
            fs::remove(item.path(), ignored);
        }
    }
    std::sort(running.begin(), running.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return running;
}

std::optional<ProcessEntry> ProcessTable::find(uint32_t pid) const {
    if (folder_.empty()) {
        return std::nullopt;
    }
    auto entry = readEntry(entryFile(folder_, pid));
    if (!entry || !stillRuns(*entry)) {
        return std::nullopt;
    }
    return entry;
}

bool ProcessTable::terminate(uint32_t pid) const {
    const auto entry = find(pid);
    if (!entry) {
        return false;
    }
    if (entry->host) {
        // The stand-in starts every host program as the leader of its own process group, so
        // the group holds the program and what it started, and nothing else.
        if (::getpgid(entry->host->pid) == entry->host->pid) {
            ::kill(-entry->host->pid, SIGKILL);
        } else {
            ::kill(entry->host->pid, SIGKILL);
        }
    }
    std::error_code ignored;
    fs::remove(entryFile(folder_, pid), ignored);
    return true;
}

}  // namespace kestro::machine
