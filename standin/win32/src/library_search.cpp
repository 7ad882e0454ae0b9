/*
 * Finds a library on the host: names with a separator or colon go to path resolution, while bare
 * names must match a regular file in one of two folders, tried in order.
 */
#include "library_search.h"

#include <system_error>

#include "host_path_resolution.h"

namespace kestro::win32 {

namespace fs = std::filesystem;

namespace {

bool isBareFileName(std::string_view name) {
    return name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

std::optional<fs::path> findLibrary(std::string_view name) {
    if (!isBareFileName(name)) {
        return resolveHostPath(name);
    }
    std::error_code error;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    for (const fs::path& folder : {programFolder, fs::current_path(error)}) {
        // A failed lookup yields an empty path, which would otherwise make the candidate a
        // relative name.
        if (folder.empty()) {
            continue;
        }
        const fs::path candidate = folder / std::string(name);
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace kestro::win32
