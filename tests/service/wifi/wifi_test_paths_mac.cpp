// macOS flavour: the library names files on the dongle's volume by its mount folder.
#include "wifi_engine_fixture.h"

namespace kestro::test {

std::string libraryPathOnVolume(const machine::Machine& machine, const std::string& name) {
    return hostPathOnVolume(machine, name).string();
}

}  // namespace kestro::test
