/*
 * Finds a bundle's executable by plain text search in its property list, falling back to the
 * bundle's own name, and returns the path only if a regular file is there.
 */
#include "bundle_launch.h"

#include <fstream>
#include <iterator>
#include <string>

namespace kestro::macos {

namespace fs = std::filesystem;

namespace {

// The string value of `key` in an XML property list; empty when it has none.
std::string plistString(const fs::path& plist, const std::string& key) {
    // A file that cannot be opened reads as empty text, so the key is not found and the result is
    // empty.
    std::ifstream in(plist);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t keyAt = text.find("<key>" + key + "</key>");
    if (keyAt == std::string::npos) {
        return {};
    }
    const std::string open = "<string>";
    const size_t valueAt = text.find(open, keyAt);
    const size_t end = valueAt == std::string::npos ? valueAt : text.find("</string>", valueAt);
    if (end == std::string::npos) {
        return {};
    }
    return text.substr(valueAt + open.size(), end - valueAt - open.size());
}

}  // namespace

std::optional<fs::path> bundleExecutable(const fs::path& bundle) {
    std::string name = plistString(bundle / "Contents" / "Info.plist", "CFBundleExecutable");
    // A name with a slash is not used, which keeps the lookup directly inside "MacOS"; "Demo.app"
    // then gives "Demo".
    if (name.empty() || name.find('/') != std::string::npos) {
        name = bundle.filename().stem().string();
    }
    const fs::path executable = bundle / "Contents" / "MacOS" / name;
    // With an error code, a missing path yields false instead of an exception.
    std::error_code error;
    return fs::is_regular_file(executable, error) ? std::optional<fs::path>(executable)
                                                  : std::nullopt;
}

}  // namespace kestro::macos
