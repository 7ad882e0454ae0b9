// The host application's main thread, for tests that call init: init runs on it and, on macOS,
// the thread then runs its run loop, on which the library's HID manager delivers device
// removals, as a Cocoa application's main thread does. On Windows init runs on the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kestro::test {

class ApplicationLoop {
  public:
    ApplicationLoop();
    ~ApplicationLoop();
    ApplicationLoop(const ApplicationLoop&) = delete;
    ApplicationLoop& operator=(const ApplicationLoop&) = delete;

    // Runs `task` (once per loop) on the application thread and returns its result.
    int32_t call(const std::function<int32_t()>& task);

  private:
    struct Thread;  // the flavour's application thread, once started
    std::unique_ptr<Thread> thread_;
};

}  // namespace kestro::test
