// The Qt application object of a test program: translators, fonts and widgets need one. It is
// created on first use with the offscreen platform (unless the environment names another one)
// and lives until the test program ends.
#pragma once

#include <functional>

namespace kestro::test {

void ensureQtApplication();
// The same with the widgets' application object, for tests that show widgets; made before
// anything asks for the plain one.
void ensureQtWidgetApplication();

// Runs the event loop until `condition` holds (at most `timeoutMs`); whether it did.
bool waitWithEvents(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace kestro::test
