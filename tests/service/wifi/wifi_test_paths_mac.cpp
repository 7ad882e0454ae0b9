// macOS flavour: the library names the dongle's volume by its mount folder.
#include "wifi_engine_fixture.h"

namespace kestro::test {

std::string volumePath(const machine::Machine& machine) {
    return machine.volumeFolder(machine.volumes().front()).string();
}

}  // namespace kestro::test
