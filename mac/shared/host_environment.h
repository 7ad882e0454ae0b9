// Where the macOS programs meet their host: file paths, the streaming application's control
// socket and waits. On macOS these are the system's own; built against the stand-ins of another
// host, paths under "/Volumes" and "/Users" lie in the simulated machine's folder, the socket lies
// in the machine's temporary folder (named by a path short enough for a socket's address), and
// waits run on the machine's clock (its time factor applies).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace mac {

// The path to give to file-system calls for one of the program's macOS paths.
std::filesystem::path hostPath(std::string_view macPath);

// The path of the streaming application's control socket.
std::string controlSocketPath();

// The system's application opener ("/usr/bin/open").
std::string openToolPath();

// Waits `duration` of the program's time.
void pauseFor(std::chrono::milliseconds duration);

// The host duration that lasts `duration` of the program's time.
std::chrono::milliseconds hostDuration(std::chrono::milliseconds duration);

}  // namespace mac
