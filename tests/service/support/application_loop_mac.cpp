/*
 * Starts a thread that puts a quit source on its own run loop, runs the task, hands the result to
 * the waiting caller and then stays in the run loop. The destructor signals that source, whose
 * callback stops the loop, and joins the thread. Without a call() there is no thread to end.
 */
#include <CoreFoundation/CoreFoundation.h>

#include <future>
#include <thread>

#include "application_loop.h"

namespace kestro::test {

namespace {

void stopCurrentLoop(void*) {
    CFRunLoopStop(CFRunLoopGetCurrent());
}

}  // namespace

struct ApplicationLoop::Thread {
    std::thread thread;
    CFRunLoopRef loop = nullptr;
    CFRunLoopSourceRef quit = nullptr;
};

ApplicationLoop::ApplicationLoop() = default;

ApplicationLoop::~ApplicationLoop() {
    if (!thread_) {
        return;
    }
    // A signalled source ends the run even when the loop is between two runs.
    CFRunLoopSourceSignal(thread_->quit);
    CFRunLoopWakeUp(thread_->loop);
    thread_->thread.join();
    CFRelease(thread_->quit);
}

int32_t ApplicationLoop::call(const std::function<int32_t()>& task) {
    std::promise<int32_t> result;
    thread_ = std::make_unique<Thread>();
    Thread& application = *thread_;
    application.thread = std::thread([&application, &task, &result] {
        CFRunLoopSourceContext context{};
        context.perform = stopCurrentLoop;
        application.quit = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
        application.loop = CFRunLoopGetCurrent();
        CFRunLoopAddSource(application.loop, application.quit, kCFRunLoopDefaultMode);
        // The result is published only after `loop` and `quit` are set, so they are ready for the
        // destructor once call() returns. The source also keeps CFRunLoopRun from returning at
        // once for lack of anything to wait on.
        result.set_value(task());
        CFRunLoopRun();
        CFRunLoopRemoveSource(application.loop, application.quit, kCFRunLoopDefaultMode);
    });
    return result.get_future().get();
}

}  // namespace kestro::test
