// Windows flavour: the library names the dongle's volume by its drive letter.
#include "wifi_engine_fixture.h"

namespace kestro::test {

std::string volumePath(const machine::Machine&) {
    return "E:\\";
}

}  // namespace kestro::test
