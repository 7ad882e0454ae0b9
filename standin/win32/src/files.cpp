/*
 * Opens files and devices by Windows name and reads, writes, seeks and measures them through
 * handles. CreateFileA looks for a device first, then treats the name as a path, which
 * openPlainFile makes absolute, maps to the host and opens. The outcome is registered as an object
 * that remembers the access asked for. The other calls look that object up from the handle;
 * ReadFile and WriteFile try the HID type before the plain file. Errors of the host are turned
 * into Windows codes in the last error.
 */
#include "kestro_win32/files.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hid_interface.h"
#include "kernel_objects.h"
#include "kestro/machine/current_machine.h"
#include "kestro_win32/current_directory.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/path_mapping.h"

namespace kestro::win32 {

namespace fs = std::filesystem;

namespace {

// An open that fails returns INVALID_HANDLE_VALUE, not null, so this differs from `failed` below.
HANDLE fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

BOOL failed(DWORD error) {
    SetLastError(error);
    return FALSE;
}

bool hasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// A path without a drive letter is relative to the current folder, as on Windows.
std::string absoluteWindowsPath(std::string_view path) {
    // Names that start with a slash or belong to the device namespace are passed on as they are,
    // as are those with a drive.
    if (hasDriveLetter(path) || isDeviceNamespaceName(path) || path.starts_with("\\") ||
        path.starts_with("/")) {
        return std::string(path);
    }
    char current[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof current, current);
    // Without a usable current folder the name is returned unchanged, and the path mapping that
    // follows has to judge it.
    if (length == 0 || length >= sizeof current) {
        return std::string(path);
    }
    std::string joined(current, length);
    // A drive root already ends in a backslash: "C:\" gives "C:\a.txt", while "C:\dir" needs one
    // added to give "C:\dir\a.txt".
    if (!joined.ends_with("\\")) {
        joined += '\\';
    }
    return joined + std::string(path);
}

DWORD errorOfOpen(int error, const fs::path& path) {
    switch (error) {
        // open reports ENOENT for a missing file and for a missing folder alike; looking at the
        // parent separates the two.
        case ENOENT: {
            std::error_code ignored;
            return fs::is_directory(path.parent_path(), ignored) ? ERROR_FILE_NOT_FOUND
                                                                 : ERROR_PATH_NOT_FOUND;
        }
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case EMFILE:
        case ENFILE:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

// Open flags for a creation disposition; -1 when the disposition is not one of the five.
int creationFlags(DWORD disposition) {
    switch (disposition) {
        case CREATE_NEW:
            return O_CREAT | O_EXCL;
        case CREATE_ALWAYS:
            return O_CREAT | O_TRUNC;
        case OPEN_EXISTING:
            return 0;
        case OPEN_ALWAYS:
            return O_CREAT;
        case TRUNCATE_EXISTING:
            return O_TRUNC;
        default:
            return -1;
    }
}

// "NUL", in any folder and with any extension: whatever the disposition, the null device opens.
HANDLE openNullDevice(bool wantsRead, bool wantsWrite) {
    // POSIX has no mode without access, so a request for neither reading nor writing opens
    // read-only. The FileObject still records what was asked, and ReadFile refuses such a handle.
    const int mode = wantsRead && wantsWrite ? O_RDWR : wantsWrite ? O_WRONLY : O_RDONLY;
    const int descriptor = ::open("/dev/null", mode | O_CLOEXEC);
    if (descriptor < 0) {
        return fail(ERROR_GEN_FAILURE);
    }
    HANDLE handle = registerObject(std::make_shared<FileObject>(descriptor, wantsRead, wantsWrite));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE openPlainFile(std::string_view windowsPath, DWORD access, DWORD disposition) {
    const int creation = creationFlags(disposition);
    const bool wantsWrite = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    const bool wantsRead = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    // Truncating needs write access, so TRUNCATE_EXISTING without it is a bad parameter, found
    // before the path is looked at.
    if (creation < 0 || (disposition == TRUNCATE_EXISTING && !wantsWrite)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::string absolute = absoluteWindowsPath(windowsPath);
    const PathTarget target = targetOf(absolute);
    // The null device is handled before the mapping to a host path, since it stands for /dev/null
    // wherever the name places it.
    if (target == PathTarget::NullDevice) {
        return openNullDevice(wantsRead, wantsWrite);
    }
    const auto hostPath = toHostPath(absolute);
    if (!hostPath) {
        return fail(errorOfTarget(target));
    }
    std::error_code ignored;
    // open would succeed on a folder in read-only mode, so folders have to be refused explicitly.
    if (fs::is_directory(*hostPath, ignored)) {
        return fail(ERROR_ACCESS_DENIED);  // directories need FILE_FLAG_BACKUP_SEMANTICS
    }
    const bool changesFile = wantsWrite || creation != 0;
    // The file may not exist yet, so its folder is asked. Dispositions that can create or truncate
    // count as a change even when only read access is wanted.
    if (changesFile && machine::currentMachine()->onWriteProtectedVolume(hostPath->parent_path())) {
        return fail(ERROR_WRITE_PROTECT);
    }
    // This must be asked before the open, which may itself create the file.
    const bool existed = fs::exists(*hostPath, ignored);
    const int mode = wantsRead && wantsWrite ? O_RDWR : wantsWrite ? O_WRONLY : O_RDONLY;
    const int descriptor = ::open(hostPath->c_str(), mode | creation | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return fail(errorOfOpen(errno, *hostPath));
    }
    const bool reportsExisting =
        existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    HANDLE handle = registerObject(std::make_shared<FileObject>(descriptor, wantsRead, wantsWrite));
    // ERROR_ALREADY_EXISTS comes with a valid handle here: it tells the caller that CREATE_ALWAYS
    // or OPEN_ALWAYS found a file. A caller must judge success by the handle, not by this code.
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                              LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                              DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                              HANDLE hTemplateFile) {
    if (lpFileName == nullptr || *lpFileName == '\0') {
        return fail(ERROR_PATH_NOT_FOUND);
    }
    const std::string_view name(lpFileName);
    const auto machine = kestro::machine::currentMachine();
    if (auto device = findDevice(*machine, name)) {
        // A device can only be opened, never created or truncated.
        if (dwCreationDisposition != OPEN_EXISTING) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        HANDLE handle =
            device->kind == DeviceKind::HidInterface
                ? registerObject(std::make_shared<HidInterfaceObject>(
                      *machine->find(device->nodeId), machine->hidSocketPath(device->nodeId)))
                : registerObject(std::make_shared<DeviceObject>(std::move(*device)));
        SetLastError(ERROR_SUCCESS);
        return handle;
    }
    // A device name that names no device ("\\?\X:" without a volume, "\\.\HCD7" without such a
    // controller); "\\?\E:\file" is a plain file path in the long-path form.
    if (isDeviceNamespaceName(name) && !(name.size() > 7 && hasDriveLetter(name.substr(4)) &&
                                         (name[6] == '\\' || name[6] == '/'))) {
        return fail(ERROR_FILE_NOT_FOUND);
    }
    // Sharing modes are not enforced: every open of the same file succeeds.
    return openPlainFile(name, dwDesiredAccess, dwCreationDisposition);
}

extern "C" BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                         LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
    // The count is cleared first, so a call that fails below reports 0 bytes.
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = 0;
    }
    // HID interfaces do their own transfers and accept an OVERLAPPED, so they must be picked out
    // before the plain-file rules reject one.
    if (auto hid = std::dynamic_pointer_cast<HidInterfaceObject>(lookupObject(hFile))) {
        return hid->read(lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped);
    }
    auto file = lookup<FileObject>(hFile);
    if (!file) {
        return FALSE;
    }
    if (lpOverlapped != nullptr) {
        return failed(ERROR_INVALID_PARAMETER);  // plain files are opened for synchronous I/O
    }
    if (!file->canRead()) {
        return failed(ERROR_ACCESS_DENIED);
    }
    auto* bytes = static_cast<char*>(lpBuffer);
    DWORD total = 0;
    // read may return fewer bytes than asked, so the loop goes on until the buffer is full or the
    // file ends. Asking for 0 bytes succeeds without touching the buffer.
    while (total < nNumberOfBytesToRead) {
        const ssize_t count =
            ::read(file->descriptor(), bytes + total, nNumberOfBytesToRead - total);
        // A signal interrupted the call before any byte was moved, so the same read is tried
        // again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            // Bytes read by earlier rounds are not reported: the caller's count stays 0, though
            // the file position has moved.
            return failed(ERROR_GEN_FAILURE);
        }
        if (count == 0) {
            break;  // end of file: success with fewer bytes
        }
        total += static_cast<DWORD>(count);
    }
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = total;
    }
    return TRUE;
}

extern "C" BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                          LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = 0;
    }
    if (auto hid = std::dynamic_pointer_cast<HidInterfaceObject>(lookupObject(hFile))) {
        return hid->write(lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped);
    }
    auto file = lookup<FileObject>(hFile);
    if (!file) {
        return FALSE;
    }
    if (lpOverlapped != nullptr) {
        return failed(ERROR_INVALID_PARAMETER);
    }
    if (!file->canWrite()) {
        return failed(ERROR_ACCESS_DENIED);
    }
    const auto* bytes = static_cast<const char*>(lpBuffer);
    DWORD total = 0;
    // A short write is continued from where it stopped, so TRUE means that all the bytes were
    // accepted.
    while (total < nNumberOfBytesToWrite) {
        const ssize_t count =
            ::write(file->descriptor(), bytes + total, nNumberOfBytesToWrite - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            // A full disk has its own code; parts written before the error stay in the file, while
            // the reported count remains 0.
            return failed(errno == ENOSPC ? ERROR_HANDLE_DISK_FULL : ERROR_GEN_FAILURE);
        }
        total += static_cast<DWORD>(count);
    }
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = total;
    }
    return TRUE;
}

// With a high part, the two halves form one signed 64-bit distance: high -1 and low -16 make
// 0xFFFFFFFFFFFFFFF0, which is -16. The new position is returned split the same way.
extern "C" DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                DWORD dwMoveMethod) {
    auto file = lookup<FileObject>(hFile);
    if (!file) {
        return INVALID_SET_FILE_POINTER;
    }
    // Without the high part the distance is a signed 32-bit number.
    const int64_t distance =
        lpDistanceToMoveHigh != nullptr
            ? static_cast<int64_t>(
                  (static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                  static_cast<uint32_t>(lDistanceToMove))
            : static_cast<int64_t>(lDistanceToMove);
    int whence;
    switch (dwMoveMethod) {
        case FILE_BEGIN:
            whence = SEEK_SET;
            break;
        case FILE_CURRENT:
            whence = SEEK_CUR;
            break;
        case FILE_END:
            whence = SEEK_END;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
    }
    // Seeking past the end is allowed and does not change the file's size. A position before the
    // start fails with EINVAL and leaves the old position in place.
    const off_t position = ::lseek(file->descriptor(), static_cast<off_t>(distance), whence);
    if (position < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh != nullptr) {
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    }
    // A position whose low part is 0xFFFFFFFF looks just like INVALID_SET_FILE_POINTER, and only
    // the cleared last error tells the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<uint64_t>(position) & 0xFFFFFFFFu);
}

extern "C" DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    auto file = lookup<FileObject>(hFile);
    if (!file) {
        return INVALID_FILE_SIZE;
    }
    struct stat status {};
    if (::fstat(file->descriptor(), &status) != 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    // A file of 5 GiB gives high 1 and low 1,073,741,824. A caller that passes null gets the low
    // 32 bits only.
    if (lpFileSizeHigh != nullptr) {
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    }
    // As in SetFilePointer, the low part can equal the failure value, so success has to clear the
    // last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}
