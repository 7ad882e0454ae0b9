// What the ANSI file calls share: their path argument and the attributes they report.
#pragma once

#include <filesystem>
#include <optional>

#include "kestro_win32/base_types.h"
#include "kestro_win32/path_mapping.h"

namespace kestro::win32 {

// The host path of the Windows path argument of an ANSI call (a relative path is relative to
// the current folder); none, with the last error set, for an empty path, one of MAX_PATH
// characters or more (ERROR_FILENAME_EXCED_RANGE), one outside the machine's drives and one that
// reaches no file (the error of its target, see targetOf).
std::optional<std::filesystem::path> hostPathOfAnsiName(LPCSTR windowsPath,
                                                        PathUse use = PathUse::Name);

// The body of an ANSI call, run on the host path of its path argument: `body(hostPath)`, or
// `failure` (with the last error hostPathOfAnsiName set) when the argument names no host path.
template <typename Result, typename Body>
Result withHostPathOfAnsiName(LPCSTR windowsPath, Result failure, Body body) {
    const std::optional<std::filesystem::path> hostPath = hostPathOfAnsiName(windowsPath);
    return hostPath ? body(*hostPath) : failure;
}

// The attributes GetFileAttributesA reports for a host path (a link is not followed, but
// reports its target's kind); none, with the last error set, when nothing is there.
std::optional<DWORD> fileAttributesOf(const std::filesystem::path& hostPath);

}  // namespace kestro::win32
