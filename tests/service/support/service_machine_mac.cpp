// Paths of the macos flavour are host paths.
#include "service_machine.h"

namespace kestro::test {

namespace fs = std::filesystem;

std::string ServiceMachine::libraryPath(const fs::path& hostPath) const {
    return hostPath.string();
}

fs::path ServiceMachine::hostPath(const std::string& libraryPath) const {
    return fs::path(libraryPath).lexically_normal();
}

}  // namespace kestro::test
