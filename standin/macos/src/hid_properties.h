// The properties a HID device shows (IOHIDDeviceGetProperty): the one place that decides what
// the HID stand-in tells of a machine's HID interface.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "kestro/machine/machine.h"

namespace kestro::iokit {

// The properties of a Hid node, owned by the caller.
CFDictionaryRef copyHidProperties(const machine::Node& node);

}  // namespace kestro::iokit
