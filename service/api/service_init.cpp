// Entry 1, init: starts the library once for the process. It keeps the host's callbacks with
// their consumers, installs the signal handler, starts the clocks, the queue folder and the log,
// then the Wi-Fi part and, when that succeeded, the keypad part.
//
// Lifetime of the library's threads. There is no de-initialisation entry. The short-lived
// threads (the connect-button and chord timers, the LED cycle) are always joined by the thread
// that started them. The long-running ones that init starts (the keypad monitor, the Wi-Fi
// writer and reader, and on macOS one run-loop thread per open HID device) run until the
// process ends, so the process's exit must neither wait for them nor take away what they use:
// - the library registers no atexit handler and joins nothing at exit;
// - everything those threads touch lives in static storage with a trivial destructor (locks,
//   atomics, plain arrays, pointers to heap blocks that are never freed at exit), so exit()
//   destroys nothing of theirs. The test of the built library's exit registrations checks that
//   it registers no static destructor at all, and the driver's state is checked below.
// The threads then end with the process.
#include <pthread.h>

#include <type_traits>

#include "api/service_entries.h"
#include "api/signal_handler.h"
#include "keypad/keypad_driver.h"
#include "keypad/zd_kestro.h"
#include "log/zd_log.h"
#include "mq/queue_dir.h"
#include "tessaro/kestro_wifi.h"
#include "util/zd_util.h"

static_assert(std::is_trivially_destructible_v<tZd_Kestro_Usb_DriverTag>,
              "the keypad threads use the driver state while the process exits");

namespace {

// Serialises init: a second call waits for the first and is then refused. No library thread
// takes it.
pthread_mutex_t _gp_initMutex = PTHREAD_MUTEX_INITIALIZER;
// Guarded by _gp_initMutex.
bool _gp_isInitClaimed = false;
bool _gp_isLogStarted = false;

// The log starts at the first init, also one that refuses its arguments, so that the refusal
// is logged.
void startLog() {
    if (!_gp_isLogStarted) {
        zd_Log_Init();
        _gp_isLogStarted = true;
    }
}

void logError(const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_SYSTEM, ZD_LOG_LEVEL_ERROR, "%s", text);
}

// A refused call leaves the library as it was: nothing is started and init may be called again.
// Only the two records are checked: a null function in the callback record means the host wants
// no codes of that kind (a host that only reads the keypad), and its consumer gives none.
int32_t checkArguments(const zd_KestroServiceCallBackFuncTag* pCallBackFunc,
                       const zd_KestroServiceInitInfoTag* pInitInfo) {
    const char* refusal = nullptr;
    if (pCallBackFunc == nullptr) {
        refusal = "_KestroServiceAPI_init : callback function is null. \n";
    } else if (pInitInfo == nullptr) {
        refusal = "_KestroServiceAPI_init : init info struct is null. \n";
    }
    if (refusal == nullptr) {
        return 0;
    }
    startLog();
    logError(refusal);
    return ZD_ERROR_BAD_PARAMETER;
}

int32_t startParts(const char* modelDiskPath, const zd_KestroServiceCallBackFuncTag& callbacks,
                   int32_t zraModeType) {
    zd_Kestro_Wifi_PreInit(zraModeType);
    _sig_init();
    zd_Util_InitTimeClockResolution();
    zd_Util_CreateQueueDir();
    startLog();

    int32_t result = zd_Kestro_Wifi_Init(modelDiskPath, callbacks.pWifiResponse);
    if (result != 0) {
        logError("_KestroServiceAPI_init : kestro wifi initial failed. \n");
        return result;
    }
    result = zd_kestro_Init(callbacks.pUsbSendPressButton);
    if (result != 0) {
        logError("_KestroServiceAPI_init : kestro initial failed. \n");
    }
    return result;
}

}  // namespace

extern "C" {

int32_t _KestroServiceAPI_init(const char* modelDiskPath,
                               zd_KestroServiceCallBackFuncTag* pCallBackFunc,
                               zd_KestroServiceInitInfoTag* pInitInfo) {
    pthread_mutex_lock(&_gp_initMutex);
    int32_t result = checkArguments(pCallBackFunc, pInitInfo);
    if (result == 0 && _gp_isInitClaimed) {
        logError("_KestroServiceAPI_init : already initialised. \n");
        result = ZD_ERROR_ALREADY_INITIALISED;
    } else if (result == 0) {
        // The parts keep what they started for the life of the process, even after a failure
        // of a later step, so the library is initialised once whatever this call returns.
        _gp_isInitClaimed = true;
        result = startParts(modelDiskPath, *pCallBackFunc, pInitInfo->zraModeType);
    }
    pthread_mutex_unlock(&_gp_initMutex);
    return result;
}

int32_t _KestroServiceAPI_getDeviceModel(void) {
    return zd_Kestro_Wifi_GetkestroDeviceModel();
}

}  // extern "C"
