#include "keypad/zd_kestro.h"

#include <pthread.h>

#include <atomic>

#include "keypad/kestro_usb.h"
#include "util/zd_util.h"

namespace {

// Where the front stands. Callers that arrive while the driver starts wait in 10 ms steps;
// callers before any initialisation (or after a failed one, or after the stop) get
// ZD_ERROR_KEYPAD_NOT_READY at once, as do callers while it stops.
enum class FrontState { NotStarted, Starting, Running, Failed, Stopping };

const tZd_Kestro_Usb_DriverTableTag* _pKestroDevice = nullptr;
std::atomic<FrontState> _gp_frontState{FrontState::NotStarted};
pthread_mutex_t _gp_setLedMutex = PTHREAD_MUTEX_INITIALIZER;

constexpr int64_t kInitPollUs = 10 * 1000;

// The driver table once the driver runs; null (after waiting out a start) when it does not.
const tZd_Kestro_Usb_DriverTableTag* runningDriver() {
    FrontState state = _gp_frontState.load();
    while (state == FrontState::Starting) {
        zd_Util_SleepUs(kInitPollUs);
        state = _gp_frontState.load();
    }
    return state == FrontState::Running ? _pKestroDevice : nullptr;
}

// Runs one LED command under the LED lock, so commands of several threads never interleave.
template <typename Command>
int32_t ledCommand(Command command) {
    pthread_mutex_lock(&_gp_setLedMutex);
    const tZd_Kestro_Usb_DriverTableTag* driver = runningDriver();
    const int32_t result = driver != nullptr ? command(*driver) : ZD_ERROR_KEYPAD_NOT_READY;
    pthread_mutex_unlock(&_gp_setLedMutex);
    return result;
}

}  // namespace

int32_t zd_kestro_Init(tZd_KestroButtonFunc pUsbSendPressButton) {
    FrontState expected = FrontState::NotStarted;
    if (!_gp_frontState.compare_exchange_strong(expected, FrontState::Starting)) {
        return ZD_ERROR_ALREADY_INITIALISED;
    }
    _pKestroDevice = &_gp_stKestroUsb;
    const int32_t result = _pKestroDevice->Init(pUsbSendPressButton);
    _gp_frontState.store(result == 0 ? FrontState::Running : FrontState::Failed);
    return result;
}

void zd_kestro_Destroy(void) {
    // No LED command is under way once the lock is taken, and none starts after the state
    // changed. The driver is stopped without the lock: its threads may be inside the host's
    // callback, which may itself send an LED command.
    pthread_mutex_lock(&_gp_setLedMutex);
    const bool running = runningDriver() != nullptr;
    _gp_frontState.store(running ? FrontState::Stopping : FrontState::NotStarted);
    pthread_mutex_unlock(&_gp_setLedMutex);
    if (running) {
        zd_Kestro_Usb_Destroy();
        _gp_frontState.store(FrontState::NotStarted);
    }
}

int32_t zd_kestro_SetLedOn(uint32_t ledMask, uint32_t value) {
    return ledCommand([&](const auto& driver) { return driver.SetLedOn(ledMask, value); });
}

int32_t zd_kestro_SetLedOff(uint32_t ledMask) {
    return ledCommand([&](const auto& driver) { return driver.SetLedOff(ledMask); });
}

int32_t zd_kestro_SetLedFlash(uint32_t ledMask, uint32_t value, uint32_t period) {
    return ledCommand(
        [&](const auto& driver) { return driver.SetLedFlash(ledMask, value, period); });
}

int32_t zd_kestro_SetLedGradientFlash(uint32_t ledMask, uint32_t value, uint32_t period) {
    return ledCommand(
        [&](const auto& driver) { return driver.SetLedGradientFlash(ledMask, value, period); });
}

int32_t zd_kestro_SetLedCycleFlash(uint32_t mode, uint32_t count, uint32_t intervalMs) {
    return ledCommand(
        [&](const auto& driver) { return driver.SetLedCycleFlash(mode, count, intervalMs); });
}

int32_t zd_kestro_ReportConnectState(uint8_t isConnected) {
    const tZd_Kestro_Usb_DriverTableTag* driver = runningDriver();
    return driver != nullptr ? driver->ReportConnectState(isConnected) : ZD_ERROR_KEYPAD_NOT_READY;
}

int32_t zd_kestro_GetPluginKestroDeviceModel(void) {
    const tZd_Kestro_Usb_DriverTableTag* driver = runningDriver();
    return driver != nullptr ? driver->GetPluginKestroDeviceModel() : 0;
}
