// The C library's file calls of the product's macOS code, as that code sees them on this host:
// a macOS path that the path mapping takes ("/Volumes/...", "/Users/...") reaches the machine's
// folder, every other path reaches the host's call unchanged. The product's libraries and programs
// are linked with "--wrap=<call>" for each call here (kestro_link_platform), so their plain
// `stat(path, ...)` lands in `__wrap_stat`; the stand-ins themselves are linked without it and call
// the host's functions directly.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kestro_macos/path_mapping.h"

namespace {

// The path to hand to the host's call; the caller's own text when the path is not mapped, so
// unmapped calls cost one prefix comparison.
class HostPath {
  public:
    explicit HostPath(const char* path) : path_(path) {
        if (path != nullptr && kestro::macos::isMappedPath(path)) {
            mapped_ = kestro::macos::toHostPath(path).string();
            path_ = mapped_.c_str();
        }
    }
    const char* get() const { return path_; }

  private:
    std::string mapped_;
    const char* path_;
};

}  // namespace

extern "C" {

int __wrap_stat(const char* path, struct stat* status) {
    return ::stat(HostPath(path).get(), status);
}

int __wrap_lstat(const char* path, struct stat* status) {
    return ::lstat(HostPath(path).get(), status);
}

// The mode argument is there only when the flags create a file.
int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return ::open(HostPath(path).get(), flags, mode);
}

FILE* __wrap_fopen(const char* path, const char* mode) {
    return std::fopen(HostPath(path).get(), mode);
}

int __wrap_mkdir(const char* path, mode_t mode) {
    return ::mkdir(HostPath(path).get(), mode);
}

int __wrap_unlink(const char* path) {
    return ::unlink(HostPath(path).get());
}

}  // extern "C"
