// The run loop of the application's main thread, which the HID manager is scheduled on: a
// thread of the test process initialises the HID layer (as the library's start does) and runs
// its loop for the whole test program, so removal callbacks are delivered while tests block in
// reads.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <thread>

#include <gtest/gtest.h>

namespace kestro::test {

class ApplicationRunLoop : public ::testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;

  private:
    std::thread thread_;
    CFRunLoopRef loop_ = nullptr;
    CFRunLoopSourceRef quit_ = nullptr;
};

}  // namespace kestro::test
