// The keypad front that the function table calls: it starts the keypad driver once, lets
// callers wait while the driver starts, serialises the LED commands of all callers and answers
// ZD_ERROR_KEYPAD_NOT_READY when the driver is not running (never started, failed to start, or
// stopped).
#pragma once

#include <cstdint>

#include "tessaro/kestro_keypad.h"

int32_t zd_kestro_Init(tZd_KestroButtonFunc pUsbSendPressButton);
// Stops the driver and joins its threads; the front then answers as before initialisation.
void zd_kestro_Destroy(void);

int32_t zd_kestro_SetLedOn(uint32_t ledMask, uint32_t value);
int32_t zd_kestro_SetLedOff(uint32_t ledMask);
int32_t zd_kestro_SetLedFlash(uint32_t ledMask, uint32_t value, uint32_t period);
int32_t zd_kestro_SetLedGradientFlash(uint32_t ledMask, uint32_t value, uint32_t period);
int32_t zd_kestro_SetLedCycleFlash(uint32_t mode, uint32_t count, uint32_t intervalMs);
int32_t zd_kestro_ReportConnectState(uint8_t isConnected);
// The keypad model; 0 when the driver is not running.
int32_t zd_kestro_GetPluginKestroDeviceModel(void);
