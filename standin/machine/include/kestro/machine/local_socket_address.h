// The address of a local (Unix domain) socket that lies at a file path. An address holds a path
// of at most 107 bytes, and a machine folder may lie deeper than that. A longer path is reached
// through a descriptor of the socket's folder that the address holds while it lives:
// "/proc/self/fd/N/NAME" names the same file as the full path for as long as descriptor N is
// open. The socket file itself stays where the path says, so it leaves with its folder.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>

namespace kestro::machine {

class LocalSocketAddress {
  public:
    explicit LocalSocketAddress(const std::filesystem::path& path);
    ~LocalSocketAddress();
    LocalSocketAddress(const LocalSocketAddress&) = delete;
    LocalSocketAddress& operator=(const LocalSocketAddress&) = delete;

    // 0 when the address can be used; otherwise why not: ENOENT for an empty path, ENAMETOOLONG
    // when even the short form does not fit (the file name alone is too long), or the error of
    // opening the folder.
    int error() const { return error_; }
    bool usable() const { return error_ == 0; }

    // For bind and connect; only when usable.
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t length() const { return sizeof address_; }
    // The path the address holds: the socket's own path when it fits, else the short form.
    const char* text() const { return address_.sun_path; }

    // Whether the address still leads to the socket at `path`: it was made for that path and,
    // when it holds a descriptor, the folder now at that place is still the one it holds.
    bool leadsTo(const std::filesystem::path& path) const;

  private:
    std::filesystem::path path_;
    sockaddr_un address_{};
    int folder_ = -1;
    int error_ = 0;
};

}  // namespace kestro::machine
