// Windows flavour: the library names files on the dongle's volume by its drive letter; device
// removals need no help from the test.
#include "wifi_engine_fixture.h"

namespace kestro::test {

void prepareHidHost() {}

std::string libraryPathOnVolume(const machine::Machine&, const std::string& name) {
    return "E:\\" + name;
}

}  // namespace kestro::test
