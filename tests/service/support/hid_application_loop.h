// The HID layer set up as a program sets it up: on its application (main) thread, whose run
// loop on macOS delivers the HID manager's device removals while other threads block in reads.
#pragma once

namespace kestro::test {

// Initialises the HID layer on the process's application thread, once; later calls return the
// first result (0 or -1, as hid_preinit gives).
int startHidOnApplicationLoop();

}  // namespace kestro::test
