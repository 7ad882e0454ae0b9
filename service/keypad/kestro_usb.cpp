/*
 * Starts and stops the process's one keypad driver and passes the host's LED commands and
 * connection reports to it. Init stores the callback and the device view, prepares the LED cycle,
 * the two timers and the link, and starts the monitor thread last, because that thread uses them
 * all. LED commands end in the link, which drops them while no keypad is open. The connection flag
 * is atomic because the monitor and the chord timer read it on their own threads.
 */
#include "keypad/kestro_usb.h"

#include "keypad/keypad_driver.h"
#include "keypad/keypad_monitor.h"
#include "keypad/keypad_report.h"
#include "log/zd_log.h"

namespace {

// The driver's state, shared with the threads it starts.
tZd_Kestro_Usb_DriverTag zd_Kestro_Usb_Driver;
bool _gp_isDriverRunning = false;

}  // namespace

void zd_Kestro_Usb_ConnectButtonExpired(void) {
    zd_Kestro_Usb_Give(zd_Kestro_Usb_Driver, ZD_KESTRO_CODE_LONG_PRESS);
}

// The flag is read when the 2 seconds are over, not when the chord began, so a host that reports a
// connection meanwhile gets no code from this time-out.
void zd_Kestro_Usb_Hotkey13ButtonExpired(void) {
    if (zd_Kestro_Usb_Driver.isConnectRVA.load() == 0) {
        zd_Kestro_Usb_Give(zd_Kestro_Usb_Driver, ZD_KESTRO_CODE_UNLOCK_CHORD);
    }
}

int32_t zd_Kestro_Usb_InitWithView(tZd_KestroButtonFunc pUsbSendPressButton,
                                   const tZd_Kestro_Usb_DeviceViewTag* view) {
    tZd_Kestro_Usb_DriverTag& driver = zd_Kestro_Usb_Driver;
    if (_gp_isDriverRunning || view == nullptr) {
        return ZD_ERROR_BAD_PARAMETER;
    }
    // Filled in before the monitor starts, so its thread can read the callback and the view
    // without a lock. The view is copied, so the caller's struct need not outlive the call.
    driver.pUsbSendPressButton = pUsbSendPressButton;
    driver.view = *view;
    driver.isConnectRVA.store(0);

    int32_t result = driver.ledCycle.init();
    if (result != 0) {
        return result;
    }
    result = driver.connectButton.init(
        "_Kestro_Usb_Init : connect button mutex initialize is failed\n",
        "_Kestro_Usb_Init : connect button mutex cond initialize is failed\n");
    if (result == 0) {
        result = driver.hotkey13Button.init(
            "_Kestro_Usb_Init : hotkey 13 button mutex initialize is failed\n",
            "_Kestro_Usb_Init : hotkey 13 button mutex cond initialize is failed\n");
    }
    if (result == 0) {
        result = driver.link.init();
    }
    if (result == 0) {
        result = zd_Kestro_Usb_StartMonitor(driver);
    }
    // The failure may have come before the link's turn; its destroy returns at once when it was
    // never initialised.
    if (result != 0) {
        driver.link.destroy();
        driver.hotkey13Button.destroy();
        driver.connectButton.destroy();
        driver.ledCycle.destroy();
        return result;
    }
    _gp_isDriverRunning = true;
    return 0;
}

void zd_Kestro_Usb_Destroy(void) {
    if (!_gp_isDriverRunning) {
        return;
    }
    tZd_Kestro_Usb_DriverTag& driver = zd_Kestro_Usb_Driver;
    // The monitor starts and joins the timers' threads, so it ends first; the timers and the
    // cycle are then ended and joined here, and only then is the keypad closed.
    zd_Kestro_Usb_StopMonitor();
    driver.connectButton.destroy();
    driver.hotkey13Button.destroy();
    driver.ledCycle.destroy();
    driver.link.destroy();
    // Give reads this pointer without a lock, so it is cleared only once the driver's threads are
    // joined.
    driver.pUsbSendPressButton = nullptr;
    _gp_isDriverRunning = false;
}

int32_t zd_Kestro_Usb_SetLedOn(uint32_t ledMask, uint32_t value) {
    zd_Kestro_Usb_Driver.ledCycle.stop();
    return zd_Kestro_Usb_Driver.link.send(zd_Kestro_Usb_LedOnReport(ledMask, value));
}

int32_t zd_Kestro_Usb_SetLedOff(uint32_t ledMask) {
    zd_Kestro_Usb_Driver.ledCycle.stop();
    return zd_Kestro_Usb_Driver.link.send(zd_Kestro_Usb_LedOffReport(ledMask));
}

int32_t zd_Kestro_Usb_SetLedFlash(uint32_t ledMask, uint32_t value, uint32_t period) {
    zd_Kestro_Usb_Driver.ledCycle.stop();
    return zd_Kestro_Usb_Driver.link.send(
        zd_Kestro_Usb_LedFlashReport(ZD_KESTRO_LED_FLASH, ledMask, value, period));
}

int32_t zd_Kestro_Usb_SetLedGradientFlash(uint32_t ledMask, uint32_t value, uint32_t period) {
    zd_Kestro_Usb_Driver.ledCycle.stop();
    return zd_Kestro_Usb_Driver.link.send(
        zd_Kestro_Usb_LedFlashReport(ZD_KESTRO_LED_GRADIENT_FLASH, ledMask, value, period));
}

int32_t zd_Kestro_Usb_SetLedCycleFlash(uint32_t mode, uint32_t count, uint32_t intervalMs) {
    // Checked before the keypad: mode 2 is an error even with none open, while mode 1 then returns
    // 0.
    if (mode > ZD_KESTRO_LED_CYCLE_RUN) {
        return ZD_ERROR_LED_CYCLE_MODE;
    }
    if (!zd_Kestro_Usb_Driver.link.plugged()) {
        return 0;
    }
    return zd_Kestro_Usb_Driver.ledCycle.start(mode, count, intervalMs);
}

int32_t zd_Kestro_Usb_ReportConnectState(uint8_t isConnected) {
    // Any non-zero value is stored as 1, so a report of 5 counts as connected.
    zd_Kestro_Usb_Driver.isConnectRVA.store(isConnected != 0 ? 1 : 0);
    return 0;
}

int32_t zd_Kestro_Usb_GetPluginKestroDeviceModel(void) {
    return zd_Kestro_Usb_Driver.link.keypadModel();
}
