// Paths of the windows flavour: drive C: is the machine's folder "C".
#include <algorithm>
#include <stdexcept>

#include "service_machine.h"

namespace kestro::test {

namespace fs = std::filesystem;

// The path is taken relative to the machine's "C" folder, then its separators are turned:
// <root>/C/Temp/a.txt becomes C:\Temp\a.txt.
std::string ServiceMachine::libraryPath(const fs::path& hostPath) const {
    std::string text = "C:\\" + hostPath.lexically_relative(machineRoot() / "C").generic_string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

fs::path ServiceMachine::hostPath(const std::string& libraryPath) const {
    // Only an upper-case "C:\" prefix is accepted; its three characters are then dropped, so
    // C:\Temp\a.txt gives <root>/C/Temp/a.txt.
    if (libraryPath.rfind("C:\\", 0) != 0) {
        throw std::runtime_error("not a path on drive C: " + libraryPath);
    }
    std::string relative = libraryPath.substr(3);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return (machineRoot() / "C" / relative).lexically_normal();
}

}  // namespace kestro::test
