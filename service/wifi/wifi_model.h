// Which device the library serves: the mode given at init, the identification of the dongle
// behind the host's folder through the identity library, and the test hook. Decided once by
// zd_Kestro_Wifi_Init; read by the link engine and, through the accessors, by the keypad driver.
#pragma once

#include <stdint.h>

// Decides the model (steps before any Wi-Fi resource is made). 0, ZD_ERROR_BAD_MODE for an
// unknown mode, or the identity lookup's code after every try failed.
int32_t zd_WifiModel_Decide(const char* modelDiskPath);
// Releases the strings of the last decision and clears every flag.
void zd_WifiModel_Clear(void);
// Marks the device as not a Wi-Fi dongle after a failed engine start.
void zd_WifiModel_ClearWifiDevice(void);
