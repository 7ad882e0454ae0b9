// What the HID device stand-in tells the inspection calls (kestro_macos/inspection.h).
#pragma once

namespace kestro::iokit {

// Counts one input report handed to an input report callback.
void noteDeliveredInputReport();
// Counts one removal callback that has returned.
void noteDeliveredRemoval();
// Returns once output reports are not stalled.
void waitUntilOutputAccepted();

}  // namespace kestro::iokit
