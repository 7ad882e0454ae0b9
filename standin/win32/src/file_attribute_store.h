// Windows file attributes that the host's file system has no place for (hidden, archive,
// read-only as set by a program) travel with the file as an extended attribute of its own, so
// that they follow the file when it is renamed and vanish when it is deleted.
#pragma once

#include <filesystem>
#include <optional>

#include "kestro_win32/base_types.h"

namespace kestro::win32 {

// The attributes last set on the file; none when no program has set any.
std::optional<DWORD> storedFileAttributes(const std::filesystem::path& hostPath);

// Records the settable attributes of the file; false with errno set when that fails.
bool storeFileAttributes(const std::filesystem::path& hostPath, DWORD attributes);

}  // namespace kestro::win32
