/*
 * Builds a Unix socket address for a path, even one too long for sun_path. A path that fits is
 * copied as it is; a longer one is reached through an open descriptor of its parent folder, which
 * the object holds until destroyed because the address runs through it.
 */
#include "kestro/machine/local_socket_address.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace kestro::machine {

namespace {

// Copies `text` into the address when it fits with its terminating zero.
bool fill(sockaddr_un& address, const std::string& text) {
    if (text.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

LocalSocketAddress::LocalSocketAddress(const std::filesystem::path& path) : path_(path) {
    if (path.empty()) {
        error_ = ENOENT;  // an empty address would name no file at all
        return;
    }
    if (fill(address_, path.string())) {
        return;
    }
    if (!path.has_parent_path()) {
        error_ = ENAMETOOLONG;
        return;
    }
    folder_ = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        error_ = errno;
        return;
    }
    // With descriptor 7 and a file name n3.sock this gives /proc/self/fd/7/n3.sock, so only the
    // length of the file name still counts.
    const std::string alias =
        "/proc/self/fd/" + std::to_string(folder_) + "/" + path.filename().string();
    if (!fill(address_, alias)) {
        error_ = ENAMETOOLONG;
    }
}

LocalSocketAddress::~LocalSocketAddress() {
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

bool LocalSocketAddress::leadsTo(const std::filesystem::path& path) const {
    if (path != path_ || !usable()) {
        return false;
    }
    if (folder_ < 0) {
        return true;
    }
    // The descriptor stays with the folder it opened, so device and inode tell whether the path's
    // parent is still that folder or another one now in its place.
    struct stat held {};
    struct stat there {};
    return ::fstat(folder_, &held) == 0 && ::stat(path.parent_path().c_str(), &there) == 0 &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

}  // namespace kestro::machine
