// The keypad monitor thread, which the driver (kestro_usb.cpp) starts and stops. It works on the
// driver state it is given: the device view, the keypad link, the two timers, the host's
// connection report and the callback.
#pragma once

#include <cstdint>

#include "keypad/keypad_driver.h"

// Starts the thread on `driver`, which outlives it: 0, the lock initialiser's error, or
// ZD_ERROR_THREAD_CREATE after logging when the thread cannot be made.
int32_t zd_Kestro_Usb_StartMonitor(tZd_Kestro_Usb_DriverTag& driver);
// Asks the thread to end and joins it; it then holds no keypad.
void zd_Kestro_Usb_StopMonitor(void);
