// Where the keypad search and the handling of a lost keypad differ between Windows and macOS:
// Windows ties the keypad to the dongle's volume through the USB device tree and keeps a
// keypad lost while its volume is still mounted quiet; macOS finds it by serial number and
// reports every loss. One body per platform: keypad_platform_win.cpp, keypad_platform_mac.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "hid/hid.h"
#include "keypad/keypad_device_view.h"
#include "tessaro/kestro_keypad.h"

// The keypad interface (16/16) of product `productId` on the USB device of the volume
// `volumePath`, `hidDepth` levels above the HID interface; null when none is found. `searched` is
// set to whether the volume search ran: on Windows whenever the volume path is known, and then
// its result is the search's whole answer (any other search could open the keypad of another
// dongle); never on macOS, which has no such search.
hid_device* zd_Kestro_Usb_OpenOnVolume(int32_t vendorId, int32_t productId, const char* volumePath,
                                       int hidDepth, bool& searched);

// The KestroOne keypad beside the Wi-Fi interface the reader opened: by that interface's device
// path (Windows) or serial number (macOS). `opened` is set to false when the path or serial
// number is not known, so the caller can fall back to a search by report size.
hid_device* zd_Kestro_Usb_OpenKestroOneByIdentity(const tZd_Kestro_Usb_DeviceViewTag& view,
                                                  const tZd_KestroWifi_FoundInterfaceTag& ids,
                                                  bool& identityKnown);

// Whether the volume root (volume path + "/") still exists.
bool zd_Kestro_Usb_VolumeExists(const std::string& volumeRoot);

// What a lost keypad means: whether the dongle counts as gone (code 33), and whether its volume
// is still to be watched.
struct tZd_Kestro_Usb_LossTag {
    bool removed;
    bool volumePresent;
};

// Logs and decides what the read error of an open keypad means (after "read failed").
tZd_Kestro_Usb_LossTag zd_Kestro_Usb_KeypadLost(const tZd_Kestro_Usb_DeviceViewTag& view,
                                                const std::string& volumeRoot);
