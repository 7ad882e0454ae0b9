/*
 * Answers kestro_statfs for a macOS path with the mount that holds it and the free space there.
 * The path is mapped to the host first and its free space filled in; the mount names then come
 * from the simulated machine when one of its volumes contains the path, otherwise from the host's
 * mount table.
 */
#include <sys/mount.h>

#include <mntent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "kestro/machine/current_machine.h"
#include "kestro_macos/path_mapping.h"

namespace {

namespace fs = std::filesystem;

void copyName(char (&field)[MNAMELEN], const std::string& name) {
    std::snprintf(field, sizeof field, "%s", name.c_str());
}

// Compares whole path components, so /mnt/data holds /mnt/data/x but not /mnt/data2, which a plain
// string prefix would let in.
bool isWithin(const fs::path& path, const fs::path& folder) {
    auto [folderEnd, pathAt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

// The host's own mount that holds `path`: the mount table entry with the longest folder that
// contains it. false when the table cannot be read.
bool describeHostMount(const fs::path& path, struct kestro_statfs& buf) {
    FILE* table = ::setmntent("/proc/self/mounts", "r");
    if (table == nullptr) {
        return false;
    }
    size_t bestLength = 0;
    bool found = false;
    mntent entry{};
    char strings[4096];
    while (::getmntent_r(table, &entry, strings, sizeof strings) != nullptr) {
        const fs::path folder = entry.mnt_dir;
        const size_t length = std::strlen(entry.mnt_dir);
        // For /home/u, the entry / (length 1) loses to /home (length 5). On equal lengths the
        // later entry wins, because a mount made over the same folder hides the earlier one.
        if (isWithin(path, folder) && (!found || length >= bestLength)) {
            copyName(buf.f_mntonname, entry.mnt_dir);
            copyName(buf.f_mntfromname, entry.mnt_fsname);
            bestLength = length;
            found = true;
        }
    }
    ::endmntent(table);
    return found;
}

// The host's free space at `path`, or the machine's figure for its disk.
void fillFreeSpace(const kestro::machine::Machine& machine, const char* path,
                   struct kestro_statfs& buf) {
    constexpr uint32_t kReportedBlockSize = 4096;
    struct statvfs host {};
    if (::statvfs(path, &host) == 0) {
        // statvfs counts f_bavail in units of f_frsize, so that is the block size that belongs
        // with it.
        buf.f_bsize = static_cast<uint32_t>(host.f_frsize);
        buf.f_bavail = host.f_bavail;
    }
    // The machine's figure replaces both fields together, so that they stay in the same unit:
    // 10000 bytes become 2 blocks of 4096, the remainder dropped.
    if (const std::optional<uint64_t> reported = machine.reportedFreeBytes(path)) {
        buf.f_bsize = kReportedBlockSize;
        buf.f_bavail = *reported / kReportedBlockSize;
    }
}

}  // namespace

extern "C" int kestro_statfs(const char* path, struct kestro_statfs* buf) {
    if (path == nullptr || buf == nullptr) {
        errno = EFAULT;
        return -1;
    }
    const fs::path hostPath = kestro::macos::toHostPath(path);
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) != 0) {
        return -1;  // errno from stat: ENOENT, EACCES, ENOTDIR...
    }
    *buf = {};
    const auto machine = kestro::machine::currentMachine();
    fillFreeSpace(*machine, hostPath.c_str(), *buf);
    if (const auto* volume = machine->volumeContaining(hostPath)) {
        copyName(buf->f_mntonname, kestro::macos::toMacPath(machine->volumeFolder(*volume)));
        copyName(buf->f_mntfromname, "/dev/" + volume->bsdName);
        return 0;
    }
    // The mount table lists resolved folders, so symbolic links must be gone before components are
    // compared.
    std::error_code error;
    const fs::path canonical = fs::canonical(hostPath, error);
    if (error || !describeHostMount(canonical, *buf)) {
        errno = EIO;
        return -1;
    }
    return 0;
}
