#include "application_run_loop.h"

#include <future>

#include "hid/hid.h"
#include "util/zd_util.h"

namespace kestro::test {

namespace {

void stopCurrentLoop(void*) {
    CFRunLoopStop(CFRunLoopGetCurrent());
}

}  // namespace

void ApplicationRunLoop::SetUp() {
    std::promise<int> initialised;
    thread_ = std::thread([this, &initialised] {
        zd_Util_InitTimeClockResolution();
        const int result = hid_preinit();
        CFRunLoopSourceContext context{};
        context.perform = stopCurrentLoop;
        quit_ = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
        loop_ = CFRunLoopGetCurrent();
        CFRunLoopAddSource(loop_, quit_, kCFRunLoopDefaultMode);
        initialised.set_value(result);
        CFRunLoopRun();
        CFRunLoopRemoveSource(loop_, quit_, kCFRunLoopDefaultMode);
    });
    ASSERT_EQ(initialised.get_future().get(), 0) << "hid_preinit failed";
}

void ApplicationRunLoop::TearDown() {
    // A signalled source ends the run even when the loop is between two runs.
    CFRunLoopSourceSignal(quit_);
    CFRunLoopWakeUp(loop_);
    thread_.join();
    CFRelease(quit_);
}

// Installed before main() runs the tests.
const ::testing::Environment* const applicationRunLoop =
    ::testing::AddGlobalTestEnvironment(new ApplicationRunLoop);

}  // namespace kestro::test
