// The state that the keypad driver's threads share. Lock order: the front's LED lock, then the
// LED cycle's mutex or the link mutex; the timers' mutexes are never held together with another.
#pragma once

#include <atomic>
#include <cstdint>

#include "keypad/keypad_device_view.h"
#include "keypad/keypad_link.h"
#include "keypad/led_cycle.h"
#include "keypad/press_timer.h"
#include "tessaro/kestro_keypad.h"

// Time-outs of the two timers (on the timers' threads): the connect button held 2 s gives 16
// while connected; the chord held 2 s gives 49 while still not connected.
void zd_Kestro_Usb_ConnectButtonExpired(void);
void zd_Kestro_Usb_Hotkey13ButtonExpired(void);

struct tZd_Kestro_Usb_DriverTag {
    tZd_KestroButtonFunc pUsbSendPressButton = nullptr;
    tZd_Kestro_Usb_DeviceViewTag view{};
    KeypadLink link;
    PressTimer connectButton{
        zd_Kestro_Usb_ConnectButtonExpired,
        "_Kestro_Usb_ProcessReadSendButtonState : Unable to create connect button thread. \n"};
    PressTimer hotkey13Button{
        zd_Kestro_Usb_Hotkey13ButtonExpired,
        "_Kestro_Usb_ProcessReadSendButtonState : Unable to create hotkey 13 button thread. \n"};
    LedCycle ledCycle{link};
    std::atomic<int32_t> isConnectRVA{0};  // the host's last connection report
};

// Gives `code` to the driver's first callback.
inline void zd_Kestro_Usb_Give(const tZd_Kestro_Usb_DriverTag& driver, uint32_t code) {
    if (tZd_KestroButtonFunc callback = driver.pUsbSendPressButton) {
        callback(code);
    }
}
