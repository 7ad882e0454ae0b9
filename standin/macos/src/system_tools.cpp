#include "kestro_macos/system_tools.h"

#include <dlfcn.h>

#include <filesystem>

namespace kestro::macos {

namespace {

// The folder of the library that holds this function: the build's program folder.
std::filesystem::path libraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&libraryFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::absolute(info.dli_fname).parent_path();
}

}  // namespace

std::string systemToolPath(const std::string& name) {
    return (libraryFolder() / ("kestro-macos-" + name)).string();
}

}  // namespace kestro::macos
