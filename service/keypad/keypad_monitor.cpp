// The keypad monitor thread: searches the keypad interface of the served dongle every 100 ms,
// watches the dongle's volume, reads the keypad's button reports while it is open and reports
// the dongle's arrival, loss and (on Wi-Fi dongles) a keypad that never appears.
#include <pthread.h>

#include <array>
#include <cstring>
#include <string>

#include "keypad/button_decoder.h"
#include "keypad/keypad_monitor.h"
#include "keypad/keypad_platform.h"
#include "keypad/keypad_report.h"
#include "log/zd_log.h"
#include "util/zd_util.h"

namespace {

constexpr int32_t kVendorId = 0x05DD;
constexpr int32_t kPlainKeypadProductId = 0xE002;
// Products tried, in order, when the library serves no known dongle.
constexpr std::array<int32_t, 7> kAnyKeypadProductIds = {0xE002, 0xE004, 0xE009, 0xE012,
                                                         0xE013, 0xE014, 0xE015};
constexpr unsigned kReportSize = ZD_KESTRO_KEYPAD_REPORT_SIZE;
constexpr int32_t kGiveUpCount = 3000;
constexpr int32_t kTestDeviceGiveUpCount = 200;
constexpr int64_t kSearchIntervalUs = 100 * 1000;
constexpr int64_t kSettleUs = 300 * 1000;
constexpr uint32_t kFoundInterfaceWaitMs = 100;
constexpr int kReadTimeoutMs = 500;

const char* const kThreadPrefix = "_Kestro_Usb_UsbKeypadReadThread : ";

// Ask-to-stop switch of the monitor thread, with the condition its pauses wait on.
pthread_mutex_t _gp_monitorStopMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t _gp_monitorStopCond;
bool _gp_monitorStopRequested = false;
pthread_t _gp_HIDMonitorThread;
bool _gp_monitorRunning = false;

bool stopRequested() {
    pthread_mutex_lock(&_gp_monitorStopMutex);
    const bool stop = _gp_monitorStopRequested;
    pthread_mutex_unlock(&_gp_monitorStopMutex);
    return stop;
}

// Pauses `delayUs` of machine time; false when the thread is asked to stop meanwhile.
bool pause(int64_t delayUs) {
    pthread_mutex_lock(&_gp_monitorStopMutex);
    const int64_t deadline = zd_Util_GetWaitDeadline(delayUs);
    while (!_gp_monitorStopRequested &&
           zd_Util_ThreadCondTimedWait(&_gp_monitorStopCond, &_gp_monitorStopMutex, deadline) ==
               0) {
    }
    const bool stop = _gp_monitorStopRequested;
    pthread_mutex_unlock(&_gp_monitorStopMutex);
    return !stop;
}

void logInfo(const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, "%s%s", kThreadPrefix, text);
}

void logError(const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s%s", kThreadPrefix, text);
}

// A keypad interface that a search opened, with the product id that sets the keypad model.
struct KeypadFound {
    hid_device* device = nullptr;
    int32_t productId = 0;
};

// The monitor's own counters and flags.
struct MonitorState {
    int32_t giveUpCount = kGiveUpCount;
    std::string volumeRoot;  // volume path + "/", or empty
    bool plugOutReported = false;
    bool volumePresent = true;
    bool failureReported = false;
    int32_t pollCount = 0;
};

hid_device* openByReportSize(int32_t vendorId, int32_t productId) {
    return hid_openForReportSize(static_cast<unsigned short>(vendorId),
                                 static_cast<unsigned short>(productId), kReportSize, kReportSize);
}

// Hub depth of the keypad interface above the dongle's USB device: second-generation dongles
// carry it in their composite device, first-generation ones in a HID device behind their hub.
int hubDepthOf(const tZd_KestroWifi_FoundInterfaceTag& ids) {
    const bool secondGeneration =
        ids.vendorId == kVendorId && ids.productId >= 0xE012 && ids.productId <= 0xE014;
    return secondGeneration ? 2 : 3;
}

// Wi-Fi dongles with a volume (models 3-6): the keypad of the device whose Wi-Fi interface the
// reader opened.
hid_device* searchWifiDongle(const tZd_Kestro_Usb_DeviceViewTag& view,
                             const tZd_KestroWifi_FoundInterfaceTag& ids) {
    if (view.isTestDevice() == 1) {
        hid_device* device = openByReportSize(ids.vendorId, ids.productId);
        if (device != nullptr) {
            logInfo("kestro zive find device from test other\n");
        }
        return device;
    }
    bool searched = false;
    hid_device* onVolume = zd_Kestro_Usb_OpenOnVolume(
        ids.vendorId, ids.productId, view.getVolumePath(), hubDepthOf(ids), searched);
    if (searched) {
        if (onVolume != nullptr) {
            logInfo("kestro zive find device from hub\n");
        }
        return onVolume;
    }
    const wchar_t* serialNumber = view.getVolumeSerialNumber();
    if (serialNumber != nullptr) {
        hid_device* device = hid_openForReportSizeAndSerialNumber(
            static_cast<unsigned short>(ids.vendorId), static_cast<unsigned short>(ids.productId),
            kReportSize, kReportSize, serialNumber);
        if (device != nullptr) {
            logInfo("kestro zive find device from sn\n");
        }
        return device;
    }
    hid_device* device = openByReportSize(ids.vendorId, ids.productId);
    if (device != nullptr) {
        logInfo("kestro zive find device from other\n");
    }
    return device;
}

hid_device* searchKestroOne(const tZd_Kestro_Usb_DeviceViewTag& view,
                            const tZd_KestroWifi_FoundInterfaceTag& ids) {
    bool identityKnown = false;
    hid_device* device = zd_Kestro_Usb_OpenKestroOneByIdentity(view, ids, identityKnown);
    if (identityKnown) {
        if (device != nullptr) {
            logInfo("KestroOne find device from sn\n");
        }
        return device;
    }
    device = openByReportSize(ids.vendorId, ids.productId);
    if (device != nullptr) {
        logInfo("KestroOne find device no sn\n");
    }
    return device;
}

KeypadFound searchPlainDongle(const tZd_Kestro_Usb_DeviceViewTag& view) {
    bool searched = false;
    hid_device* onVolume = zd_Kestro_Usb_OpenOnVolume(kVendorId, kPlainKeypadProductId,
                                                      view.getVolumePath(), 2, searched);
    if (searched) {
        if (onVolume != nullptr) {
            logInfo("kestro find device from hub\n");
        }
        return {onVolume, kPlainKeypadProductId};
    }
    hid_device* device = hid_open(kVendorId, kPlainKeypadProductId, nullptr);
    if (device != nullptr) {
        logInfo("kestro find device from normal\n");
    }
    return {device, kPlainKeypadProductId};
}

// No known dongle: the first keypad of any dongle product; its ids become the found interface.
KeypadFound searchAnyKeypad(const tZd_Kestro_Usb_DeviceViewTag& view) {
    for (const int32_t productId : kAnyKeypadProductIds) {
        if (hid_device* device = openByReportSize(kVendorId, productId)) {
            view.setFoundInterfaceIds(kVendorId, productId);
            return {device, productId};
        }
    }
    return {};
}

// One search pass, by the kind of device the library serves.
KeypadFound search(const tZd_Kestro_Usb_DeviceViewTag& view, MonitorState& state) {
    if (view.isWifiDevice() == 1) {
        tZd_KestroWifi_FoundInterfaceTag ids{};
        view.getFoundInterface(&ids);
        if (ids.foundState != ZD_KESTRO_WIFI_FOUND_STATE_OPEN) {
            view.waitForFoundInterface(kFoundInterfaceWaitMs, &ids);
        }
        const int32_t model = view.getDeviceModel();
        if (model >= ZD_KESTRO_MODEL_WW && model <= ZD_KESTRO_MODEL_RESERVED) {
            if (!state.failureReported) {
                ++state.pollCount;
            }
            return {searchWifiDongle(view, ids), ids.productId};
        }
        if (model == ZD_KESTRO_MODEL_KESTRO_ONE) {
            return {searchKestroOne(view, ids), ids.productId};
        }
        return {};
    }
    if (view.isPlainDongle() == 1) {
        return searchPlainDongle(view);
    }
    return searchAnyKeypad(view);
}

// The volume of a dongle identified from its USB volume is tested until it is found missing.
void watchVolume(const tZd_Kestro_Usb_DeviceViewTag& view, MonitorState& state) {
    if (view.isUsbVolume() == 1 && view.isTestDevice() != 1 && !state.volumeRoot.empty() &&
        state.volumePresent && !zd_Kestro_Usb_VolumeExists(state.volumeRoot)) {
        state.volumePresent = false;
    }
}

// Reports a gone volume and a keypad that never appeared, each once.
void reportSearchFailures(const tZd_Kestro_Usb_DriverTag& driver, MonitorState& state) {
    const tZd_Kestro_Usb_DeviceViewTag& view = driver.view;
    if (!state.volumePresent && !state.plugOutReported) {
        const char* volumePath = view.getVolumePath();
        if (volumePath != nullptr) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%sstorage plug out disk = %s\n",
                       kThreadPrefix, volumePath);
        } else {
            logError("storage plug out disk = NULL\n");
        }
        zd_Kestro_Usb_Give(driver, ZD_KESTRO_CODE_REMOVED);
        state.plugOutReported = true;
    }
    if (!state.failureReported && state.pollCount == state.giveUpCount) {
        logError("response device hid failed \n");
        state.failureReported = true;
        if (view.isDriverPresent() == 1) {
            zd_Kestro_Usb_Give(driver, ZD_KESTRO_CODE_HID_FAILED);
        }
    }
}

// What a report's buttons ask of the driver's timers and callback.
class DriverButtonEvents : public ButtonEvents {
  public:
    explicit DriverButtonEvents(tZd_Kestro_Usb_DriverTag& driver) : m_driver(driver) {}

    void give(uint32_t code) override { zd_Kestro_Usb_Give(m_driver, code); }
    bool startLongPress() override { return m_driver.connectButton.start(); }
    void endLongPress() override {
        switch (m_driver.connectButton.release()) {
            case PressTimer::Release::Short:
                zd_Kestro_Usb_Give(m_driver, ZD_KESTRO_CODE_CONNECT_BUTTON);
                break;
            case PressTimer::Release::Long:
                zd_Kestro_Usb_Give(m_driver, ZD_KESTRO_CODE_LONG_PRESS);
                break;
            case PressTimer::Release::NotTiming:
                break;
        }
    }
    bool chordTiming() override { return m_driver.hotkey13Button.timing(); }
    bool startChord() override { return m_driver.hotkey13Button.start(); }
    void breakChord() override {
        if (m_driver.hotkey13Button.release() == PressTimer::Release::Long) {
            zd_Kestro_Usb_Give(m_driver, ZD_KESTRO_CODE_UNLOCK_CHORD);
        }
    }
    void cancelChord() override { m_driver.hotkey13Button.cancel(); }

  private:
    tZd_Kestro_Usb_DriverTag& m_driver;
};

// One report that starts with the device's magic; `buttonState` is the remembered state.
void processReport(tZd_Kestro_Usb_DriverTag& driver, const uint8_t (&report)[kReportSize],
                   uint8_t& buttonState) {
    const uint8_t length = report[2];
    if (length != ZD_KESTRO_KEYPAD_BUTTON_PAYLOAD) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Usb_ProcessReadSendButtonState : data size is error, dataSize = %d\n",
                   length);
        return;
    }
    const uint8_t state = report[4];
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
               "_Kestro_Usb_ProcessReadSendButtonState : button_state = 0x%02x\n", state);
    const tZd_Kestro_Usb_ButtonContextTag context = {
        .keypadModel = driver.link.keypadModel(),
        .wifiDongle = driver.view.isWifiDevice() == 1,
        .connected = driver.isConnectRVA.load() != 0,
    };
    DriverButtonEvents events(driver);
    if (zd_Kestro_Usb_ProcessButtons(state, buttonState, context, events)) {
        buttonState = state;
    }
}

// Keeps the bytes from the first device magic behind the start on (or only the last byte when
// there is none) at the front of `report`; returns how many are kept.
unsigned realign(uint8_t (&report)[kReportSize]) {
    for (unsigned start = 1; start + 1 < kReportSize; ++start) {
        if (report[start] == ZD_KESTRO_KEYPAD_DEVICE_MAGIC0 &&
            report[start + 1] == ZD_KESTRO_KEYPAD_DEVICE_MAGIC1) {
            std::memmove(report, report + start, kReportSize - start);
            return kReportSize - start;
        }
    }
    report[0] = report[kReportSize - 1];
    return 1;
}

// Reads button reports until the keypad fails (true) or the thread is asked to stop (false).
bool readReports(tZd_Kestro_Usb_DriverTag& driver, hid_device* device) {
    uint8_t report[kReportSize] = {};
    unsigned held = 0;
    uint8_t buttonState = 0;
    while (!stopRequested()) {
        const int read =
            hid_read_timeout(device, report + held, kReportSize - held, kReadTimeoutMs);
        if (read < 0) {
            return true;
        }
        if (read == 0) {
            continue;
        }
        held += static_cast<unsigned>(read);
        if (held < kReportSize) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%sreadSize = %u \n",
                       kThreadPrefix, held);
            continue;
        }
        if (report[0] == ZD_KESTRO_KEYPAD_DEVICE_MAGIC0 &&
            report[1] == ZD_KESTRO_KEYPAD_DEVICE_MAGIC1) {
            processReport(driver, report, buttonState);
            held = 0;
        } else {
            held = realign(report);
        }
    }
    return false;
}

// The connected phase of an opened keypad; false when the thread is asked to stop.
bool serveKeypad(tZd_Kestro_Usb_DriverTag& driver, const KeypadFound& found, MonitorState& state) {
    if (!pause(kSettleUs)) {
        hid_close(found.device);
        return false;
    }
    driver.link.attach(found.device, zd_Kestro_Usb_KeypadModelOf(kVendorId, found.productId));
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
               "%sdevice is connected, detect count = %d\n", kThreadPrefix, state.pollCount);
    zd_Kestro_Usb_Give(driver, ZD_KESTRO_CODE_CONNECTED);

    if (!readReports(driver, found.device)) {
        driver.link.closeDevice();
        return false;
    }
    logError("read failed \n");
    driver.link.closeDevice();
    const tZd_Kestro_Usb_LossTag loss = zd_Kestro_Usb_KeypadLost(driver.view, state.volumeRoot);
    if (loss.removed) {
        zd_Kestro_Usb_Give(driver, ZD_KESTRO_CODE_REMOVED);
    }
    // A loss is reported once: by this code, or later by the volume watch, never by both.
    state.plugOutReported = loss.removed;
    state.volumePresent = loss.volumePresent;
    state.failureReported = false;
    state.pollCount = 0;
    return true;
}

void* monitorThread(void* argument) {
    tZd_Kestro_Usb_DriverTag& driver = *static_cast<tZd_Kestro_Usb_DriverTag*>(argument);
    const tZd_Kestro_Usb_DeviceViewTag& view = driver.view;
    MonitorState state;
    state.giveUpCount = view.isTestDevice() == 1 ? kTestDeviceGiveUpCount : kGiveUpCount;
    if (const char* volumePath = view.getVolumePath()) {
        state.volumeRoot = std::string(volumePath) + "/";
    }
    while (!stopRequested()) {
        const KeypadFound found = search(view, state);
        watchVolume(view, state);
        if (found.device != nullptr) {
            if (!serveKeypad(driver, found, state)) {
                break;
            }
            continue;
        }
        reportSearchFailures(driver, state);
        if (!pause(kSearchIntervalUs)) {
            break;
        }
    }
    return nullptr;
}

}  // namespace

int32_t zd_Kestro_Usb_StartMonitor(tZd_Kestro_Usb_DriverTag& driver) {
    const int32_t result = zd_Util_ThreadLockCondInitialize(&_gp_monitorStopCond);
    if (result != 0) {
        return result;
    }
    _gp_monitorStopRequested = false;
    if (pthread_create(&_gp_HIDMonitorThread, nullptr, monitorThread, &driver) != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Usb_Init : Unable to create HID monitor thread. \n");
        zd_Util_ThreadLockCondDestroy(&_gp_monitorStopCond);
        return ZD_ERROR_THREAD_CREATE;
    }
    _gp_monitorRunning = true;
    return 0;
}

void zd_Kestro_Usb_StopMonitor(void) {
    if (!_gp_monitorRunning) {
        return;
    }
    pthread_mutex_lock(&_gp_monitorStopMutex);
    _gp_monitorStopRequested = true;
    pthread_cond_broadcast(&_gp_monitorStopCond);
    pthread_mutex_unlock(&_gp_monitorStopMutex);
    pthread_join(_gp_HIDMonitorThread, nullptr);
    _gp_monitorRunning = false;
    zd_Util_ThreadLockCondDestroy(&_gp_monitorStopCond);
}
