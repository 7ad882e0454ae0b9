// The USB keypad driver: the monitor thread that finds, reads and loses the dongle's keypad
// interface, the 2-second timers of the connect button and the unlock chord, the LED commands
// and the LED cycle. Reached through the driver table by the front (zd_kestro.h).
#pragma once

#include <cstdint>

#include "keypad/keypad_device_view.h"
#include "tessaro/kestro_keypad.h"

// The driver table, in this order.
struct tZd_Kestro_Usb_DriverTableTag {
    int32_t (*Init)(tZd_KestroButtonFunc pUsbSendPressButton);
    int32_t (*SetLedOn)(uint32_t ledMask, uint32_t value);
    int32_t (*SetLedOff)(uint32_t ledMask);
    int32_t (*SetLedFlash)(uint32_t ledMask, uint32_t value, uint32_t period);
    int32_t (*SetLedGradientFlash)(uint32_t ledMask, uint32_t value, uint32_t period);
    int32_t (*SetLedCycleFlash)(uint32_t mode, uint32_t count, uint32_t intervalMs);
    int32_t (*ReportConnectState)(uint8_t isConnected);
    int32_t (*GetPluginKestroDeviceModel)(void);
};

extern const tZd_Kestro_Usb_DriverTableTag _gp_stKestroUsb;

// Starts the driver on the Wi-Fi part's view of the device: 0, a lock initialiser's error or
// ZD_ERROR_THREAD_CREATE (nothing left running).
int32_t zd_Kestro_Usb_Init(tZd_KestroButtonFunc pUsbSendPressButton);
// The same on another view of the device (the driver's tests).
int32_t zd_Kestro_Usb_InitWithView(tZd_KestroButtonFunc pUsbSendPressButton,
                                   const tZd_Kestro_Usb_DeviceViewTag* view);
// Stops and joins every thread of the driver, closes the keypad and releases the locks; the
// driver can then be started again. Nothing for a driver that is not running.
void zd_Kestro_Usb_Destroy(void);

// LED commands: stop a running cycle, then send while a keypad is open; always 0.
int32_t zd_Kestro_Usb_SetLedOn(uint32_t ledMask, uint32_t value);
int32_t zd_Kestro_Usb_SetLedOff(uint32_t ledMask);
int32_t zd_Kestro_Usb_SetLedFlash(uint32_t ledMask, uint32_t value, uint32_t period);
int32_t zd_Kestro_Usb_SetLedGradientFlash(uint32_t ledMask, uint32_t value, uint32_t period);
// ZD_ERROR_LED_CYCLE_MODE for a mode above 1; 0 without a keypad (nothing happens); else the
// cycle starts (ZD_ERROR_THREAD_CREATE when it cannot).
int32_t zd_Kestro_Usb_SetLedCycleFlash(uint32_t mode, uint32_t count, uint32_t intervalMs);
int32_t zd_Kestro_Usb_ReportConnectState(uint8_t isConnected);
int32_t zd_Kestro_Usb_GetPluginKestroDeviceModel(void);
