/*
 * Creates file URLs from POSIX paths and writes their paths back into caller buffers. A URL keeps
 * its path as given apart from trailing slashes, and a relative one also keeps the working folder
 * of the moment it was created, so a later change of folder does not move it. Joining the two is
 * put off until a representation is asked for. The fields are const, so a URL does not change once
 * made.
 */
#include <CoreFoundation/CFURL.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "cf_string.h"

namespace kestro::cf {

namespace {

// A file URL: the POSIX path as given (trailing slashes dropped) and, for a relative path,
// the folder it is taken against.
class Url final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    Url(std::string path, std::string base, bool isDirectory)
        : Object(typeId()),
          path_(std::move(path)),
          base_(std::move(base)),
          isDirectory_(isDirectory) {}

    std::string representation(bool resolveAgainstBase) const {
        if (!resolveAgainstBase || base_.empty()) {
            return path_;
        }
        // The root already ends in a slash: "/" and "sub" give "/sub", while "/tmp" and "sub" give
        // "/tmp/sub".
        return (base_ == "/" ? base_ : base_ + "/") + path_;
    }
    bool equals(const Object& other) const override {
        const auto& url = static_cast<const Url&>(other);
        // Compares the stored parts, not the resolved location: "a" created in "/tmp" differs from
        // "/tmp/a".
        return path_ == url.path_ && base_ == url.base_ && isDirectory_ == url.isDirectory_;
    }

  private:
    const std::string path_;
    const std::string base_;
    const bool isDirectory_;
};

std::string withoutTrailingSlashes(std::string path) {
    // The length test keeps the root: "/" stays "/", and "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

}  // namespace kestro::cf

using namespace kestro::cf;

extern "C" {

CFTypeID CFURLGetTypeID(void) {
    return Url::typeId();
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath,
                                       CFURLPathStyle pathStyle, Boolean isDirectory) {
    const std::string& text = textOf(filePath, "CFURLCreateWithFileSystemPath");
    if (text.empty() || pathStyle != kCFURLPOSIXPathStyle) {
        return nullptr;
    }
    // An empty base marks an absolute path, which representation() returns unchanged even when
    // asked to resolve.
    std::string base;
    if (text.front() != '/') {
        std::error_code error;
        base = withoutTrailingSlashes(std::filesystem::current_path(error).string());
        if (error) {
            return nullptr;
        }
    }
    return refOf<CFURLRef>(new Url(withoutTrailingSlashes(text), std::move(base), isDirectory));
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer,
                                         CFIndex maxBufLen) {
    const std::string path =
        expect<Url>(url, "CFURLGetFileSystemRepresentation").representation(resolveAgainstBase);
    if (buffer == nullptr || maxBufLen <= 0) {
        return false;
    }
    // One byte is kept for the terminating NUL, so a path of 4 bytes needs a buffer of 5.
    if (path.size() >= static_cast<size_t>(maxBufLen)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

}  // extern "C"
