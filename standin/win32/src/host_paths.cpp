#include "kestro_win32/host_paths.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host_path_resolution.h"
#include "kestro_win32/c_runtime_files.h"
#include "kestro_win32/path_mapping.h"
#include "utf16.h"

namespace kestro::win32 {

namespace {

// A prefix is skipped before the test, so \\?\C:\x counts as C:\x; the caller's view keeps its
// prefix.
bool hasDriveLetter(std::string_view path) {
    for (std::string_view prefix : {"\\\\?\\", "\\\\.\\", "//?/"}) {
        if (path.starts_with(prefix)) {
            path.remove_prefix(prefix.size());
            break;
        }
    }
    return path.size() >= 2 && path[1] == ':';
}

bool isRooted(std::string_view path) {
    return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

}  // namespace

std::optional<std::filesystem::path> resolveHostPath(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // Tested before the rooted check, which would refuse \\?\C:\x for its leading backslash.
    if (hasDriveLetter(path)) {
        return toHostPath(path);
    }
    if (isRooted(path) || targetOf(path) != PathTarget::File) {
        return std::nullopt;
    }
    std::string relative(path);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return std::filesystem::path(relative);
}

std::optional<std::filesystem::path> resolveHostPath(const wchar_t* path) {
    if (path == nullptr) {
        return std::nullopt;
    }
    return resolveHostPath(fromUtf16Units(path));
}

}  // namespace kestro::win32

extern "C" int kestro_win32_host_path(const char* path, char* hostPath, size_t size) {
    if (path == nullptr || hostPath == nullptr) {
        return 0;
    }
    const auto resolved = kestro::win32::resolveHostPath(std::string_view(path));
    // The size must leave room for the terminator: a 10-byte path needs 11. On failure the buffer
    // stays untouched.
    if (!resolved || resolved->native().size() >= size) {
        return 0;
    }
    std::memcpy(hostPath, resolved->c_str(), resolved->native().size() + 1);
    return 1;
}

#undef fopen

// "NUL" opens the null device; a name that reaches no file fails as CreateFile does, with the
// C runtime's error number for it.
extern "C" FILE* kestro_win32_fopen(const char* path, const char* mode) {
    // A null path counts as a plain file target, so it ends below with ENOENT.
    const auto target =
        path == nullptr ? kestro::win32::PathTarget::File : kestro::win32::targetOf(path);
    if (target == kestro::win32::PathTarget::NullDevice) {
        return std::fopen("/dev/null", mode);
    }
    const auto resolved = path == nullptr ? std::nullopt : kestro::win32::resolveHostPath(path);
    if (!resolved) {
        SetLastError(kestro::win32::errorOfTarget(target));
        errno = target == kestro::win32::PathTarget::InvalidName ? EINVAL : ENOENT;
        return nullptr;
    }
    return std::fopen(resolved->c_str(), mode);
}
