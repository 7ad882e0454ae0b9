/*
 * Saves a file's attribute DWORD as raw bytes in one extended attribute and reads it back, on the
 * link itself when the path is a link.
 */
#include "file_attribute_store.h"

#include <sys/xattr.h>

namespace kestro::win32 {

namespace {

constexpr char kAttributeName[] = "user.kestro.win32.attributes";

}  // namespace

std::optional<DWORD> storedFileAttributes(const std::filesystem::path& hostPath) {
    DWORD attributes = 0;
    const ssize_t length =
        ::lgetxattr(hostPath.c_str(), kAttributeName, &attributes, sizeof attributes);
    // A missing attribute, a failed call and a value of another length all count as nothing
    // stored.
    if (length != static_cast<ssize_t>(sizeof attributes)) {
        return std::nullopt;
    }
    return attributes;
}

bool storeFileAttributes(const std::filesystem::path& hostPath, DWORD attributes) {
    return ::lsetxattr(hostPath.c_str(), kAttributeName, &attributes, sizeof attributes, 0) == 0;
}

}  // namespace kestro::win32
