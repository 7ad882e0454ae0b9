// The Qt application object of a test program: translators, fonts and widgets need one. It is
// created on first use with the offscreen platform (unless the environment names another one)
// and lives until the test program ends.
#pragma once

namespace kestro::test {

void ensureQtApplication();

}  // namespace kestro::test
