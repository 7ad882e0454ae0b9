// The HID layer started on the application thread before any test runs (see
// hid_application_loop.h), so removal callbacks are delivered while tests block in reads.
#pragma once

#include <gtest/gtest.h>

namespace kestro::test {

class ApplicationRunLoop : public ::testing::Environment {
  public:
    void SetUp() override;
};

}  // namespace kestro::test
