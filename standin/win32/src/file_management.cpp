/*
 * Carries out the Win32 calls on files, folders and disks with POSIX calls. A Windows name is
 * first turned into a host path; then come the checks that Windows would make and POSIX would not,
 * and a change to the file system comes last, so a refused call leaves the disk as it was. The
 * order of the checks decides which last error a caller sees when several apply. No state is kept
 * here between calls: attributes are stored with the file, and the machine object answers for
 * drives, volumes and write protection.
 */
#include "kestro_win32/file_management.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "ansi_file_names.h"
#include "file_attribute_store.h"
#include "kestro/machine/current_machine.h"
#include "kestro_win32/current_directory.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/files.h"
#include "kestro_win32/path_mapping.h"

namespace kestro::win32 {

namespace fs = std::filesystem;

namespace {

// These sizes are fixed, not read from the host. One cluster is 512 * 8 = 4096 bytes, the unit
// GetDiskFreeSpaceA counts in.
constexpr DWORD kBytesPerSector = 512;
constexpr DWORD kSectorsPerCluster = 8;

BOOL failed(DWORD error) {
    SetLastError(error);
    return FALSE;
}

struct DiskSpace {
    uint64_t freeBytes;
    uint64_t totalBytes;
};

// The space of the disk holding the existing folder `hostPath`: the host's figures, with the
// free space the machine reports for that disk when it sets one.
std::optional<DiskSpace> diskSpaceAt(const fs::path& hostPath) {
    struct statvfs host {};
    if (::statvfs(hostPath.c_str(), &host) != 0) {
        return std::nullopt;
    }
    // f_bavail leaves out the blocks reserved for the superuser. Both counts are in units of
    // f_frsize and are widened to 64 bits before the multiplication, so large disks do not
    // overflow.
    DiskSpace space{uint64_t{host.f_bavail} * host.f_frsize,
                    uint64_t{host.f_blocks} * host.f_frsize};
    if (const std::optional<uint64_t> reported =
            machine::currentMachine()->reportedFreeBytes(hostPath)) {
        space.freeBytes = *reported;
    }
    // The reported figure may exceed the size of the host's disk, and the free space must not be
    // larger than the total. With 100 GB reported on a 50 GB disk, both become 100 GB.
    space.totalBytes = std::max(space.totalBytes, space.freeBytes);
    return space;
}

bool onWriteProtectedVolume(const fs::path& hostPath) {
    return machine::currentMachine()->onWriteProtectedVolume(hostPath);
}

// Windows tells a missing file from a missing folder. For /d/a.txt the answer is "file not found"
// when /d is a folder and "path not found" otherwise. The error_code argument keeps a failing test
// from throwing.
DWORD errorOfMissing(const fs::path& hostPath) {
    std::error_code ignored;
    return fs::is_directory(hostPath.parent_path(), ignored) ? ERROR_FILE_NOT_FOUND
                                                             : ERROR_PATH_NOT_FOUND;
}

// What lstat says of `hostPath`; none, with the last error set, when nothing is there.
std::optional<struct stat> existingStatusOf(const fs::path& hostPath) {
    struct stat status {};
    // lstat does not follow links, so a link whose target is gone still counts as existing and can
    // be deleted or moved.
    if (::lstat(hostPath.c_str(), &status) != 0) {
        SetLastError(errorOfMissing(hostPath));
        return std::nullopt;
    }
    return status;
}

// A folder, or a link whose target is one: removed with RemoveDirectoryA, never DeleteFileA.
bool isFolderOrFolderLink(const fs::path& hostPath, const struct stat& status) {
    std::error_code ignored;
    // is_directory follows the link. A link to a file, or to nothing, gives false and is treated
    // as a file.
    return S_ISDIR(status.st_mode) ||
           (S_ISLNK(status.st_mode) && fs::is_directory(hostPath, ignored));
}

// True when a mapping object (file_mapping.cpp) holds its shared lock on the file.
bool isMapped(const fs::path& hostPath) {
    // O_NOFOLLOW makes the open fail on a link, so a link is reported as not mapped, and so is a
    // file that cannot be opened for reading.
    const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // An exclusive lock is refused while a shared one is held through another open of the file.
    // LOCK_NB turns that into an immediate EWOULDBLOCK; without it the call would wait for the
    // mapping to end.
    const bool mapped = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);  // releases the probe's lock
    return mapped;
}

}  // namespace

// On failure the result is empty and the last error is already set, so a caller can simply return.
// A name without a drive is joined to the current directory first, which makes the length limit
// apply to the full path.
std::optional<fs::path> hostPathOfAnsiName(LPCSTR windowsPath, PathUse use) {
    if (windowsPath == nullptr || *windowsPath == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    std::string path(windowsPath);
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    if (!hasDrive) {
        char current[MAX_PATH];
        const DWORD length = GetCurrentDirectoryA(sizeof current, current);
        // A length as large as the buffer or larger is the size that would have been needed, so
        // `current` then holds no usable path.
        if (length == 0 || length >= sizeof current) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return std::nullopt;
        }
        path = std::string(current, length) + "\\" + path;
    }
    // MAX_PATH is 260 and includes the NUL, so the longest path accepted has 259 characters.
    if (path.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    auto hostPath = toHostPath(path, use);
    if (!hostPath) {
        SetLastError(errorOfTarget(targetOf(path, use)));
    }
    return hostPath;
}

std::optional<DWORD> fileAttributesOf(const fs::path& hostPath) {
    std::optional<struct stat> status = existingStatusOf(hostPath);
    if (!status) {
        return std::nullopt;
    }
    DWORD attributes = 0;
    if (S_ISLNK(status->st_mode)) {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target {};
        // The target's type decides below between folder and file, while the reparse bit stays
        // set. When the target cannot be reached, the link's own status is kept and the link is
        // reported as a file.
        if (::stat(hostPath.c_str(), &target) == 0) {
            status = target;
        }
    }
    const std::optional<DWORD> stored = storedFileAttributes(hostPath);
    if (S_ISDIR(status->st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY | stored.value_or(0);
    } else {
        // Archive is the default only when nothing was ever stored. A stored 0 stays 0, so a file
        // set to FILE_ATTRIBUTE_NORMAL does not read back as archive.
        attributes |= stored.value_or(FILE_ATTRIBUTE_ARCHIVE);
        if (onWriteProtectedVolume(hostPath)) {
            attributes |= FILE_ATTRIBUTE_READONLY;
        }
        // NORMAL is valid only on its own, so it is used when no other bit is set.
        if (attributes == 0) {
            attributes = FILE_ATTRIBUTE_NORMAL;
        }
    }
    SetLastError(ERROR_SUCCESS);
    return attributes;
}

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    return withHostPathOfAnsiName(lpPathName, FALSE, [](const fs::path& hostPath) {
        if (onWriteProtectedVolume(hostPath)) {
            return failed(ERROR_WRITE_PROTECT);
        }
        // mkdir creates only the last folder of the path. A missing parent gives ENOENT, which
        // becomes "path not found". The process umask narrows the mode 0777.
        if (::mkdir(hostPath.c_str(), 0777) != 0) {
            return failed(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                          : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                            : ERROR_ACCESS_DENIED);
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    });
}

extern "C" DWORD GetFileAttributesA(LPCSTR lpFileName) {
    return withHostPathOfAnsiName(
        lpFileName, INVALID_FILE_ATTRIBUTES, [](const fs::path& hostPath) {
            return fileAttributesOf(hostPath).value_or(INVALID_FILE_ATTRIBUTES);
        });
}

extern "C" BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    return withHostPathOfAnsiName(lpFileName, FALSE, [&](const fs::path& hostPath) {
        if (!existingStatusOf(hostPath)) {
            return FALSE;
        }
        // The folder and link bits come from the host's status in fileAttributesOf, and NORMAL
        // only says that no other bit is set, so none of them is stored. READONLY | NORMAL (0x81)
        // is stored as READONLY (0x01).
        constexpr DWORD kUnsettable =
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL;
        if (!storeFileAttributes(hostPath, dwFileAttributes & ~kUnsettable)) {
            return failed(ERROR_ACCESS_DENIED);
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    });
}

extern "C" BOOL DeleteFileA(LPCSTR lpFileName) {
    return withHostPathOfAnsiName(lpFileName, FALSE, [](const fs::path& hostPath) {
        const std::optional<struct stat> status = existingStatusOf(hostPath);
        if (!status) {
            return FALSE;
        }
        // unlink would remove a mapped file or a link to a folder without complaint, so both have
        // to be refused beforehand.
        if (isFolderOrFolderLink(hostPath, *status) || isMapped(hostPath)) {
            return failed(ERROR_ACCESS_DENIED);
        }
        if (onWriteProtectedVolume(hostPath)) {
            return failed(ERROR_WRITE_PROTECT);
        }
        if (::unlink(hostPath.c_str()) != 0) {
            return failed(ERROR_ACCESS_DENIED);
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    });
}

extern "C" BOOL RemoveDirectoryA(LPCSTR lpPathName) {
    return withHostPathOfAnsiName(lpPathName, FALSE, [](const fs::path& hostPath) {
        const std::optional<struct stat> status = existingStatusOf(hostPath);
        if (!status) {
            return FALSE;
        }
        if (!isFolderOrFolderLink(hostPath, *status)) {
            return failed(ERROR_DIRECTORY);
        }
        if (onWriteProtectedVolume(hostPath)) {
            return failed(ERROR_WRITE_PROTECT);
        }
        // rmdir fails on a link, so the link itself is unlinked. The folder it points to keeps its
        // contents.
        const int removed =
            S_ISLNK(status->st_mode) ? ::unlink(hostPath.c_str()) : ::rmdir(hostPath.c_str());
        if (removed != 0) {
            // POSIX allows either code for a folder that is not empty.
            return failed(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY
                                                                : ERROR_ACCESS_DENIED);
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    });
}

extern "C" BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    // Other flags are refused before either name is looked at, so a caller never gets a plain move
    // in place of the behaviour it asked for.
    if ((dwFlags & ~DWORD{MOVEFILE_REPLACE_EXISTING}) != 0) {
        return failed(ERROR_INVALID_PARAMETER);
    }
    const auto from = hostPathOfAnsiName(lpExistingFileName);
    // The second name is converted only when the first succeeded, so the last error belongs to the
    // first name that failed.
    const auto to = from ? hostPathOfAnsiName(lpNewFileName) : std::nullopt;
    if (!from || !to) {
        return FALSE;
    }
    const std::optional<struct stat> fromStatus = existingStatusOf(*from);
    if (!fromStatus) {
        return FALSE;
    }
    const auto machine = kestro::machine::currentMachine();
    // The new name need not exist yet, so its parent folder is asked for the volume. As both names
    // are then on one volume, the write-protection test of the source covers the destination too.
    if (machine->volumeContaining(*from) != machine->volumeContaining(to->parent_path())) {
        return failed(ERROR_NOT_SAME_DEVICE);
    }
    if (onWriteProtectedVolume(*from)) {
        return failed(ERROR_WRITE_PROTECT);
    }
    struct stat toStatus {};
    // rename replaces an existing file silently, so the rules for replacing must be applied before
    // it runs.
    if (::lstat(to->c_str(), &toStatus) == 0) {
        // Only a file is ever replaced, and only when asked; a folder (or a folder moved onto
        // anything) never is.
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
            return failed(ERROR_ALREADY_EXISTS);
        }
        if (isFolderOrFolderLink(*to, toStatus) || isFolderOrFolderLink(*from, *fromStatus) ||
            isMapped(*to)) {
            return failed(ERROR_ACCESS_DENIED);
        }
    }
    if (::rename(from->c_str(), to->c_str()) != 0) {
        return failed(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                          : ERROR_ACCESS_DENIED);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" BOOL GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                                  LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                                  LPDWORD lpTotalNumberOfClusters) {
    const std::string root = lpRootPathName == nullptr ? "" : lpRootPathName;
    // Accepts a drive root only, such as "C:\" or "C:/". "C:" and "C:\dir" are refused as invalid
    // names.
    const bool isRoot = root.size() == 3 && std::isalpha(static_cast<unsigned char>(root[0])) &&
                        root[1] == ':' && (root[2] == '\\' || root[2] == '/');
    if (!isRoot) {
        return failed(ERROR_INVALID_NAME);
    }
    const fs::path folder = kestro::machine::currentMachine()->driveFolder(root[0]);
    // An empty folder is taken to mean that there is no such drive, and it ends in the same error
    // as a failed statvfs.
    const std::optional<DiskSpace> space = folder.empty() ? std::nullopt : diskSpaceAt(folder);
    if (!space) {
        return failed(ERROR_PATH_NOT_FOUND);
    }
    const uint64_t clusterBytes = uint64_t{kBytesPerSector} * kSectorsPerCluster;
    auto clusters = [&](uint64_t bytes) {
        // Rounds down to whole clusters and caps the count at what a DWORD can hold: 10,000 bytes
        // give 2 clusters, and 16 TiB or more gives 4,294,967,295.
        return static_cast<DWORD>(std::min<uint64_t>(bytes / clusterBytes, UINT32_MAX));
    };
    // Every output is optional, and a null pointer is skipped.
    if (lpSectorsPerCluster != nullptr) {
        *lpSectorsPerCluster = kSectorsPerCluster;
    }
    if (lpBytesPerSector != nullptr) {
        *lpBytesPerSector = kBytesPerSector;
    }
    if (lpNumberOfFreeClusters != nullptr) {
        *lpNumberOfFreeClusters = clusters(space->freeBytes);
    }
    if (lpTotalNumberOfClusters != nullptr) {
        *lpTotalNumberOfClusters = clusters(space->totalBytes);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" BOOL GetDiskFreeSpaceExA(LPCSTR lpDirectoryName,
                                    PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                    PULARGE_INTEGER lpTotalNumberOfBytes,
                                    PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    return withHostPathOfAnsiName(lpDirectoryName, FALSE, [&](const fs::path& hostPath) {
        const std::optional<DiskSpace> space = diskSpaceAt(hostPath);
        if (!space) {
            return failed(ERROR_PATH_NOT_FOUND);
        }
        if (lpFreeBytesAvailableToCaller != nullptr) {
            // The space available to the caller and the total free space are the same figure here;
            // no quota for each user is worked out.
            lpFreeBytesAvailableToCaller->QuadPart = space->freeBytes;
        }
        if (lpTotalNumberOfBytes != nullptr) {
            lpTotalNumberOfBytes->QuadPart = space->totalBytes;
        }
        if (lpTotalNumberOfFreeBytes != nullptr) {
            lpTotalNumberOfFreeBytes->QuadPart = space->freeBytes;
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    });
}
