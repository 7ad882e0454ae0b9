#include "application_run_loop.h"

#include "hid_application_loop.h"

namespace kestro::test {

void ApplicationRunLoop::SetUp() {
    ASSERT_EQ(startHidOnApplicationLoop(), 0) << "hid_preinit failed";
}

// Installed before main() runs the tests.
const ::testing::Environment* const applicationRunLoop =
    ::testing::AddGlobalTestEnvironment(new ApplicationRunLoop);

}  // namespace kestro::test
