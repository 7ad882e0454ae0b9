// The executable path of a process, read from the host's process file system.
#include <libproc.h>

#include <cerrno>
#include <string>

#include <unistd.h>

extern "C" int proc_pidpath(int pid, void* buffer, uint32_t buffersize) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char path[PROC_PIDPATHINFO_MAXSIZE];
    // readlink adds no terminator and cuts long targets silently.
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0) {
        errno = ESRCH;
        return 0;
    }
    // The terminator needs a byte too: a path of 10 bytes is refused with a buffersize of 10 and
    // fits with 11. Nothing is written on refusal.
    if (buffer == nullptr || static_cast<uint32_t>(length) >= buffersize) {
        errno = ENOMEM;
        return 0;
    }
    std::char_traits<char>::copy(static_cast<char*>(buffer), path, static_cast<size_t>(length));
    static_cast<char*>(buffer)[length] = '\0';
    return static_cast<int>(length);
}
