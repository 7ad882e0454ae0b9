// macOS flavour: the library names files on the dongle's volume by its mount folder, and the HID
// manager delivers device removals on the run loop of the thread that created it, which in a
// program is the main thread's running loop. Tests give it a thread of its own that runs it.
#include <CoreFoundation/CoreFoundation.h>

#include <future>
#include <thread>

#include "hid/hid.h"
#include "wifi_engine_fixture.h"

namespace kestro::test {

namespace {

class HidRunLoopThread {
  public:
    HidRunLoopThread() {
        std::promise<CFRunLoopRef> started;
        auto loop = started.get_future();
        thread_ = std::thread([&started] {
            hid_preinit();
            started.set_value(CFRunLoopGetCurrent());
            CFRunLoopRun();
        });
        loop_ = loop.get();
    }
    ~HidRunLoopThread() {
        CFRunLoopStop(loop_);
        CFRunLoopWakeUp(loop_);
        thread_.join();
    }

  private:
    CFRunLoopRef loop_ = nullptr;
    std::thread thread_;
};

}  // namespace

void prepareHidHost() {
    static HidRunLoopThread thread;
}

std::string libraryPathOnVolume(const machine::Machine& machine, const std::string& name) {
    return hostPathOnVolume(machine, name).string();
}

}  // namespace kestro::test
