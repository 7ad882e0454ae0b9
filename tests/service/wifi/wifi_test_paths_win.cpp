// Windows flavour: the library names files on the dongle's volume by its drive letter.
#include "wifi_engine_fixture.h"

namespace kestro::test {

std::string libraryPathOnVolume(const machine::Machine&, const std::string& name) {
    return "E:\\" + name;
}

}  // namespace kestro::test
