// macOS flavour: the library names files on the dongle's volume by its "/Volumes" mount folder, and
// the HID manager delivers device removals on the run loop of the thread that created it, which in
// a program is the main thread's running loop. Tests give it a thread of its own that runs it.
#include "hid_application_loop.h"
#include "wifi_engine_fixture.h"

namespace kestro::test {

void prepareHidHost() {
    startHidOnApplicationLoop();
}

std::string libraryPathOnVolume(const machine::Machine& machine, const std::string& name) {
    return "/Volumes/" + machine.volumes().front().name + "/" + name;
}

}  // namespace kestro::test
