// Finds what a C or C++ source uses that Linux has and macOS does not: calls, flags and headers
// (accept4, SOCK_CLOEXEC, <sys/epoll.h>...) and paths of Linux's own file systems ("/proc").
// Comments are not uses. A flag used only where its own definition is tested ("#ifdef
// MSG_NOSIGNAL", "#if defined(MSG_NOSIGNAL)", the "#else" of "#ifndef"), or inside a block for
// Linux alone ("#ifdef __linux__"), is not compiled on macOS and is not a use either.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestro::test {

struct LinuxOnlyUse {
    int line = 0;      // 1-based
    std::string what;  // the name, "<header>" or "\"path\""

    bool operator==(const LinuxOnlyUse&) const = default;
};

std::vector<LinuxOnlyUse> linuxOnlyUses(std::string_view source);

}  // namespace kestro::test
