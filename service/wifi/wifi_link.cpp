// The link engine: request queue, writer thread, reader thread and the found-interface record.
//
// Lock order: the queue lock and the data lock are never held together; the device lock is held
// only around one device write or the close of the device; the found-interface lock only to
// change or read its record. No lock is held while the host's callback runs.
#include "wifi/wifi_link.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <atomic>

#include "hid/hid.h"
#include "log/zd_log.h"
#include "mq/queue_dir.h"
#include "mq/zd_mq.h"
#include "util/zd_util.h"
#include "wifi/wifi_interface.h"
#include "wifi/wifi_model.h"

namespace {

constexpr long kQueueMessages = 100;
constexpr int32_t kQueuePathSize = 1024;
// Also bounds how long the reader can sit in one read before it notices a stop request: half a
// second.
constexpr int kReadTimeoutMs = 500;
constexpr int64_t kSearchIntervalUs = 100000;
constexpr int64_t kSettleUs = 300000;
// Keeps a receive that fails again and again from spinning the writer thread.
constexpr int64_t kReceiveRetryUs = 10000;
constexpr unsigned short kVendorKestro = 0x05DD;

// Atomic because the host's thread sets and clears it while the engine's threads may be calling
// through it.
std::atomic<tZd_KestroWifiResponseFunc> _gp_pWifiResponse{nullptr};
// Once the threads run, the reader thread fills and clears this buffer; the write buffer below
// belongs to the writer thread, so neither has a lock.
uint8_t* _gp_pWifiReadBuf = nullptr;
uint8_t* _gp_pWifiWriteBuf = nullptr;

// The open interface. The reader opens and closes it; the writer writes to it under the device
// lock, so a device that goes away is never written after it was closed.
pthread_mutex_t _gp_hidDeviceLock = PTHREAD_MUTEX_INITIALIZER;
hid_device* _gp_pHIDWifiHandle = nullptr;
std::atomic<int32_t> _gp_bIsHIDWifiReady{0};

// ZD_MQD_INVALID whenever no queue exists, which _Kestro_Wifi_SendSelfMsg turns into an error for
// the sender.
zd_mqd_t _gp_pKestroWifiMsgQ = ZD_MQD_INVALID;
char _gp_queuePath[kQueuePathSize] = {};
pthread_mutex_t _gp_KestroWifiMsgMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t _gp_KestroWifiDataProtectLock = PTHREAD_MUTEX_INITIALIZER;

// The state and ids of the interface the reader found, with the condition that tells waiters
// it changed.
struct FoundInterfaceRecord {
    int32_t foundState = 0;
    int32_t vendorId = 0;
    int32_t productId = 0;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
};
FoundInterfaceRecord _gp_libusbCtx;

pthread_t _gp_writeThread;
pthread_t _gp_readThread;
// Set only after both threads were created; zd_Kestro_Wifi_Stop uses it to decide whether there is
// anything to join and release.
bool _gp_threadsRunning = false;
std::atomic<bool> _gp_stopRequested{false};

void log(uint32_t level, const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, level, "%s", text);
}

// State and ids change under one lock, so no one can read a new state with old ids. The broadcast
// wakes all waiters, and each checks the state again for itself.
void setFoundInterface(int32_t state, int32_t vendorId, int32_t productId) {
    pthread_mutex_lock(&_gp_libusbCtx.mutex);
    _gp_libusbCtx.foundState = state;
    _gp_libusbCtx.vendorId = vendorId;
    _gp_libusbCtx.productId = productId;
    pthread_cond_broadcast(&_gp_libusbCtx.cond);
    pthread_mutex_unlock(&_gp_libusbCtx.mutex);
}

// ---- writer ----

void dispatchRequest(int32_t msgType, void* pInfo) {
    // Routing relies on the numeric order of the message types: 1 to 10 are settings, 11 to 14
    // TCP, 15 to 20 UDP and 21 to 27 system, so type 13 goes to the tunnel. A new type must be
    // numbered inside its module's range, or the range here must be widened.
    if (msgType >= ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE &&
        msgType <= ZD_WIFI_MSG_SET_DEFAULT_TARGET_DEVICE_IP) {
        zd_WifiSettings_Send(msgType, pInfo);
    } else if (msgType >= ZD_WIFI_MSG_TCP_OPEN_CONNECTION &&
               msgType <= ZD_WIFI_MSG_TCP_CLOSE_ALL_CONNECTION) {
        zd_WifiTunnel_Send(msgType, pInfo);
    } else if (msgType >= ZD_WIFI_MSG_UDP_OPEN_CONNECTION &&
               msgType <= ZD_WIFI_MSG_UDP_BROADCAST_WRITE_DATA) {
        zd_WifiUdp_Send(msgType, pInfo);
    } else if (msgType >= ZD_WIFI_MSG_GET_SYSTEM_MODULE_NAME &&
               msgType <= ZD_WIFI_MSG_SET_DEVICE_UPDATE_FW) {
        zd_WifiSystem_Send(msgType, pInfo);
    } else {
        zd_Log_Msg(
            ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
            "_Kestro_Wifi_HIDWifiWriteHandleThread(), unhandled msg received, type is : %d\n",
            msgType);
        // No module has taken the record, so it is freed here; a null record is fine.
        free(pInfo);
    }
}

// Serves one request at a time, the highest priority first, until the stop message arrives. Since
// this is the one thread that runs the Send functions, they can share a single write buffer.
void* _Kestro_Wifi_HIDWifiWriteHandleThread(void*) {
    for (;;) {
        tZd_KestroWifi_SelfMsgTag msg{};
        unsigned int priority = 0;
        if (zd_mq_receive(_gp_pKestroWifiMsgQ, &msg, sizeof msg, &priority) < 0) {
            log(ZD_LOG_LEVEL_ERROR,
                "_Kestro_Wifi_HIDWifiWriteHandleThread : receive message length < 0\n");
            zd_Util_SleepUs(kReceiveRetryUs);
            continue;
        }
        // Stop is sent with priority 0, below the lowest request priority of 1, so requests
        // already in the queue are served before the thread ends.
        if (msg.msgType == ZD_WIFI_MSG_STOP) {
            return nullptr;
        }
        dispatchRequest(msg.msgType, msg.pInfo);
        zd_Util_SleepUs(ZD_WIFI_WRITER_PAUSE_US);
    }
}

// ---- reader ----

hid_device* searchInterface(uint16_t* productId) {
    // Built anew for each search from the model's current values. The two strings are borrowed
    // from the model, which is why zd_Kestro_Wifi_Stop joins this thread before it clears the
    // model.
    const tZd_WifiSearch search = {
        zd_Kestro_Wifi_GetkestroDeviceModel(), zd_Kestro_Wifi_IsTestKestroWifiDevice(),
        zd_Kestro_Wifi_GetDiskPath(), zd_Kestro_Wifi_GetDiskSerialNumberWideChar()};
    return zd_WifiInterface_Open(&search, productId);
}

// Brings a freshly opened device into service. The handle is published only after the settling
// pause and the reset of the tunnel's ports; until then a write returns ZD_WIFI_WRITE_NOT_OPEN.
void connectInterface(hid_device* device, uint16_t productId) {
    zd_Util_SleepUs(kSettleUs);
    zd_WifiTunnel_LinkOpened();
    pthread_mutex_lock(&_gp_hidDeviceLock);
    _gp_pHIDWifiHandle = device;
    _gp_bIsHIDWifiReady = 1;
    pthread_mutex_unlock(&_gp_hidDeviceLock);
    // Comes after the handle is in place, so a host woken by this change can have its requests
    // written at once.
    setFoundInterface(ZD_KESTRO_WIFI_FOUND_STATE_OPEN, kVendorKestro, productId);
    log(ZD_LOG_LEVEL_INFO, "_Kestro_Wifi_UsbWifiReadThread : device is connected \n");
    zd_WifiSystem_LinkOpened();
    zd_WifiSettings_LinkChanged();
    // Asks the dongle for its connection state as the first step on a new link. The request has no
    // record, so a failed send leaves nothing to free.
    if (_Kestro_Wifi_SendSelfMsg(ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE, nullptr,
                                 ZD_WIFI_PRIORITY_NORMAL) != 0) {
        log(ZD_LOG_LEVEL_ERROR,
            "_Kestro_Wifi_UsbWifiReadThread : connection state request not queued \n");
    }
}

// `frame` is the frame `reply` was accepted from.
void dispatchReply(const uint8_t* frame, const tZd_WifiFrame_Reply* reply) {
    switch (reply->family) {
        case ZD_WIFI_FAMILY_WIFI_CONTROL:
            zd_WifiSettings_HandleReply(reply);
            break;
        case ZD_WIFI_FAMILY_TCP_CONTROL:
            zd_WifiTunnel_HandleReply(reply);
            break;
        case ZD_WIFI_FAMILY_UDP_CONTROL:
            zd_WifiUdp_HandleReply(reply);
            break;
        case ZD_WIFI_FAMILY_SYSTEM:
        case ZD_WIFI_FAMILY_CUSTOM:
            zd_WifiSystem_HandleReply(reply);
            break;
        default:
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseData : undefined cmd = 0x%x , 0x%02x, 0x%02x, len = "
                       "%d\n",
                       reply->family, frame[0], frame[1], reply->length);
            break;
    }
}

// Reads frames until the device fails or the engine stops; true when the device failed.
bool readFrames(hid_device* device) {
    // The stop flag is looked at between reads, so a quiet device delays the stop by at most one
    // read time-out.
    while (!_gp_stopRequested) {
        const int read =
            hid_read_timeout(device, _gp_pWifiReadBuf, ZD_WIFI_FRAME_SIZE, kReadTimeoutMs);
        // Only a negative result means the device failed. Zero is a time-out without data and
        // simply leads to the next read.
        if (read < 0) {
            return true;
        }
        tZd_WifiFrame_Reply reply;
        if (read > 0 && zd_WifiFrame_Accept(_gp_pWifiReadBuf, static_cast<size_t>(read), &reply)) {
            dispatchReply(_gp_pWifiReadBuf, &reply);
        }
        // Cleared after the reply was handled, so a shorter frame read next is not followed by
        // bytes of this one.
        memset(_gp_pWifiReadBuf, 0, ZD_WIFI_FRAME_SIZE);
    }
    return false;
}

// Taking the device lock waits for a write in progress to finish. Flag and handle are cleared
// under the same lock, so the writer's next attempt finds no open device instead of a closed
// handle.
void closeInterface() {
    pthread_mutex_lock(&_gp_hidDeviceLock);
    _gp_bIsHIDWifiReady = 0;
    hid_close(_gp_pHIDWifiHandle);
    _gp_pHIDWifiHandle = nullptr;
    pthread_mutex_unlock(&_gp_hidDeviceLock);
    // Runs for dongles as well, where the identity is empty and there is nothing to release.
    zd_WifiInterface_ForgetKestroOne();
}

// Clean-up after a failed read: close the device, update the found-interface record, tell the
// settings module, then pause before the next search. An engine stop skips this and only closes
// the device, because zd_Kestro_Wifi_Stop resets the record itself.
void disconnectInterface() {
    log(ZD_LOG_LEVEL_ERROR, "_Kestro_Wifi_UsbWifiReadThread : read failed \n");
    memset(_gp_pWifiReadBuf, 0, ZD_WIFI_FRAME_SIZE);
    closeInterface();
    // A Linux-based dongle restarting after a firmware transfer keeps its ids, so the keypad
    // side finds the same device again.
    tZd_KestroWifi_FoundInterfaceTag found;
    // Read before the record is overwritten below, since the ids may have to be written back.
    zd_Kestro_Wifi_GetFoundInterface(&found);
    if (zd_Kestro_Wifi_GetkestroDeviceModel() == ZD_KESTRO_MODEL_LINUX_KESTRO &&
        zd_WifiSystem_IsFirmwareTransferPending()) {
        // State 0 ends the open state even though the ids stay, so
        // zd_Kestro_Wifi_WaitForFoundInterface keeps waiting until the device is opened again.
        setFoundInterface(0, found.vendorId, found.productId);
    } else {
        setFoundInterface(0, 0, 0);
    }
    zd_WifiSettings_LinkChanged();
    log(ZD_LOG_LEVEL_INFO, "_Kestro_Wifi_UsbWifiReadThread : device is disconnected \n");
    zd_Util_SleepUs(kSearchIntervalUs);
}

// Cycles through search, connect, read and close until a stop is requested. This thread alone
// opens and closes the device, so it can read from `device` without the device lock.
void* _Kestro_Wifi_UsbWifiReadThread(void*) {
    memset(_gp_pWifiReadBuf, 0, ZD_WIFI_FRAME_SIZE);
    while (!_gp_stopRequested) {
        uint16_t productId = 0;
        hid_device* device = searchInterface(&productId);
        if (device == nullptr) {
            zd_Util_SleepUs(kSearchIntervalUs);
            continue;
        }
        connectInterface(device, productId);
        if (readFrames(device)) {
            disconnectInterface();
        } else {
            closeInterface();
        }
    }
    return nullptr;
}

// ---- start and stop ----

void releaseBuffers() {
    free(_gp_pWifiReadBuf);
    free(_gp_pWifiWriteBuf);
    _gp_pWifiReadBuf = nullptr;
    _gp_pWifiWriteBuf = nullptr;
}

// Does nothing when no queue is open. The unlink matters as much as the close: openQueue creates
// with O_EXCL and would fail on a name left behind.
void closeQueue() {
    if (_gp_pKestroWifiMsgQ != ZD_MQD_INVALID) {
        zd_mq_close(_gp_pKestroWifiMsgQ);
        zd_mq_unlink(_gp_queuePath);
        _gp_pKestroWifiMsgQ = ZD_MQD_INVALID;
    }
}

int32_t openQueue() {
    const int32_t result =
        zd_Util_GetQueuePath(ZD_MQ_TYPE_KESTRO_WIFI, kQueuePathSize, _gp_queuePath);
    if (result != 0) {
        log(ZD_LOG_LEVEL_ERROR, "_Kestro_Wifi_internalInit : Get Queue Path is failed \n");
        return result;
    }
    // Each message is one tZd_KestroWifi_SelfMsgTag, 16 bytes on a 64-bit build. It carries the
    // record's address rather than its contents, so sender and receiver must be in the same
    // process.
    tZd_mq_Attr attr = {0, kQueueMessages, sizeof(tZd_KestroWifi_SelfMsgTag), 0};
    // O_EXCL makes the open fail if the name already exists, so the engine never joins a queue
    // that still holds old messages.
    _gp_pKestroWifiMsgQ = zd_mq_open(_gp_queuePath, O_RDWR | O_CREAT | O_EXCL, 0660, &attr);
    if (_gp_pKestroWifiMsgQ == ZD_MQD_INVALID) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Wifi_internalInit : Failed to create sender message queue %s \n",
                   _gp_queuePath);
        return ZD_ERROR_QUEUE_CREATE;
    }
    log(ZD_LOG_LEVEL_INFO,
        "_Kestro_Wifi_internalInit : yb_mq_open _gp_pKestroWifiMsgQ successful \n");
    return 0;
}

// Ends the writer with a stop message behind every queued request and the reader at its next
// read time-out or search pause.
void stopThreads() {
    // Set before the joins, as it is the reader's only signal to end; the writer waits in its
    // receive and needs the message instead.
    _gp_stopRequested = true;
    tZd_KestroWifi_SelfMsgTag stop = {ZD_WIFI_MSG_STOP, 0, nullptr};
    pthread_mutex_lock(&_gp_KestroWifiMsgMutex);
    zd_mq_send(_gp_pKestroWifiMsgQ, &stop, sizeof stop, 0);
    pthread_mutex_unlock(&_gp_KestroWifiMsgMutex);
    // After both joins no engine thread uses the queue, the buffers or the port table, so the
    // caller may release them.
    pthread_join(_gp_writeThread, nullptr);
    pthread_join(_gp_readThread, nullptr);
}

// Builds the engine in order of dependence: caches, buffers, port table, queue, writer, reader.
// Each failure undoes the steps already done, in reverse order, and returns its error, so a new
// resource needs its release in every later failure branch.
int32_t _Kestro_Wifi_internalInit() {
    log(ZD_LOG_LEVEL_INFO, "_Kestro_Wifi_internalInit : device is Kestro wifi\n");
    zd_WifiSettings_Reset();
    zd_WifiSystem_Reset();
    _gp_pWifiReadBuf = static_cast<uint8_t*>(calloc(1, ZD_WIFI_FRAME_SIZE));
    if (_gp_pWifiReadBuf == nullptr) {
        log(ZD_LOG_LEVEL_ERROR, "_Kestro_Wifi_internalInit : Unable to create read buffer \n");
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    _gp_pWifiWriteBuf = static_cast<uint8_t*>(calloc(1, ZD_WIFI_FRAME_SIZE));
    if (_gp_pWifiWriteBuf == nullptr) {
        log(ZD_LOG_LEVEL_ERROR, "_Kestro_Wifi_internalInit : UUnable to create write buffer \n");
        releaseBuffers();
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    int32_t result = zd_WifiTunnel_Init();
    if (result != 0) {
        log(ZD_LOG_LEVEL_ERROR,
            "_Kestro_Wifi_internalInit : UUnable to create pstTcpInfo buffer \n");
        releaseBuffers();
        return result;
    }
    result = openQueue();
    if (result != 0) {
        zd_WifiTunnel_Release();
        releaseBuffers();
        return result;
    }
    // An earlier stop leaves the flag true; unless it is reset before the threads start, the
    // reader would return at once.
    _gp_stopRequested = false;
    if (pthread_create(&_gp_writeThread, nullptr, _Kestro_Wifi_HIDWifiWriteHandleThread, nullptr) !=
        0) {
        log(ZD_LOG_LEVEL_ERROR,
            "_Kestro_Wifi_internalInit : Unable to create HID wifi write thread. \n");
        closeQueue();
        zd_WifiTunnel_Release();
        releaseBuffers();
        return ZD_ERROR_THREAD_CREATE;
    }
    if (pthread_create(&_gp_readThread, nullptr, _Kestro_Wifi_UsbWifiReadThread, nullptr) != 0) {
        log(ZD_LOG_LEVEL_ERROR,
            "_Kestro_Wifi_internalInit : Unable to create HID wifi read thread. \n");
        // The writer is already running and may be blocked in its receive, so it has to be stopped
        // by message and joined before the queue and buffers go away.
        _gp_stopRequested = true;
        tZd_KestroWifi_SelfMsgTag stop = {ZD_WIFI_MSG_STOP, 0, nullptr};
        zd_mq_send(_gp_pKestroWifiMsgQ, &stop, sizeof stop, 0);
        pthread_join(_gp_writeThread, nullptr);
        closeQueue();
        zd_WifiTunnel_Release();
        releaseBuffers();
        return ZD_ERROR_THREAD_CREATE;
    }
    _gp_threadsRunning = true;
    return 0;
}

}  // namespace

int32_t _Kestro_Wifi_SendSelfMsg(int32_t msgType, void* pInfo, uint32_t priority) {
    if (pthread_mutex_lock(&_gp_KestroWifiMsgMutex) != 0) {
        log(ZD_LOG_LEVEL_ERROR, "_Kestro_Wifi_SendSelfMsg(), mgr lock is failed\n");
        return ZD_ERROR_QUEUE_LOCK;
    }
    const tZd_KestroWifi_SelfMsgTag msg = {msgType, 0, pInfo};
    // Without a queue, as before a successful start or after a stop, the send counts as failed and
    // the caller keeps the record.
    const int sent = _gp_pKestroWifiMsgQ != ZD_MQD_INVALID
                         ? zd_mq_send(_gp_pKestroWifiMsgQ, &msg, sizeof msg, priority)
                         : -1;
    pthread_mutex_unlock(&_gp_KestroWifiMsgMutex);
    if (sent != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Wifi_SendSelfMsg(), send failed, type = %d, errno = %d\n", msgType,
                   errno);
        return ZD_ERROR_QUEUE_CREATE;
    }
    return 0;
}

// Null while the engine is not running; meant for code on the writer thread, as no lock guards the
// contents.
uint8_t* zd_WifiLink_WriteBuffer(void) {
    return _gp_pWifiWriteBuf;
}

tZd_WifiWriteResult _Kestro_Wifi_WriteUsbBus(const uint8_t* frame) {
    pthread_mutex_lock(&_gp_hidDeviceLock);
    // The check and the write share one hold of the lock, so the reader cannot close the device
    // between them.
    if (!_gp_bIsHIDWifiReady || _gp_pHIDWifiHandle == nullptr) {
        pthread_mutex_unlock(&_gp_hidDeviceLock);
        return ZD_WIFI_WRITE_NOT_OPEN;
    }
    // Sends ZD_WIFI_FRAME_SIZE bytes whatever the payload, so `frame` must be at least that long.
    const int written = hid_write(_gp_pHIDWifiHandle, frame, ZD_WIFI_FRAME_SIZE);
    pthread_mutex_unlock(&_gp_hidDeviceLock);
    // A short write counts as a failure just like a negative result.
    if (written != static_cast<int>(ZD_WIFI_FRAME_SIZE)) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Wifi_WriteUsbBus : hidWriteSize = %d \n", written);
        return ZD_WIFI_WRITE_FAILED;
    }
    return ZD_WIFI_WRITE_SENT;
}

// A default, non-recursive mutex: a thread that holds it must not lock it again, and must release
// it before zd_WifiLink_Notify.
void zd_WifiLink_DataLock(void) {
    pthread_mutex_lock(&_gp_KestroWifiDataProtectLock);
}

void zd_WifiLink_DataUnlock(void) {
    pthread_mutex_unlock(&_gp_KestroWifiDataProtectLock);
}

void zd_WifiLink_Notify(uint32_t code) {
    // Loaded once into a local, so a stop that clears the pointer between the test and the call
    // cannot lead to a call through null.
    if (tZd_KestroWifiResponseFunc callback = _gp_pWifiResponse.load()) {
        callback(code);
    }
}

extern "C" {

// Decides the model and starts the engine only for a Wi-Fi device. The callback is stored first so
// that it is in place before any thread can report. zd_WifiModel_Decide frees and rebuilds the
// model's strings, so the engine must not be running when this is called.
int32_t zd_Kestro_Wifi_Init(const char* modelDiskPath, tZd_KestroWifiResponseFunc pWifiResponse) {
    _gp_pWifiResponse = pWifiResponse;
    setFoundInterface(0, 0, 0);
    hid_preinit();
    const int32_t result = zd_WifiModel_Decide(modelDiskPath);
    if (result == ZD_ERROR_BAD_MODE) {
        return result;
    }
    // Not an error in itself: for a plain disk this returns 0 with no engine, and after a failed
    // lookup it returns the lookup's error.
    if (!zd_Kestro_Wifi_IsKestroWifiDevice()) {
        log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : device is no Kestro wifi\n");
        return result;
    }
    // From here the engine's result is returned. If the lookup failed but the test file made the
    // device a Wi-Fi one, the lookup error is dropped.
    const int32_t started = _Kestro_Wifi_internalInit();
    if (started != 0) {
        // Makes zd_Kestro_Wifi_IsKestroWifiDevice answer 0, so the host does not take the device
        // for a usable one.
        zd_WifiModel_ClearWifiDevice();
    }
    return started;
}

void zd_Kestro_Wifi_WaitDestroy(void) {
    log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_WaitDestroy >>>>\n");
    hid_waitDestroy();
    log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_WaitDestroy <<<<\n");
}

// Also valid when no engine was started; then only the callback, the record and the model are
// cleared. With an engine, the threads are joined before anything they use is released, and the
// model goes last because the reader borrows its strings.
void zd_Kestro_Wifi_Stop(void) {
    if (_gp_threadsRunning) {
        stopThreads();
        _gp_threadsRunning = false;
        closeQueue();
        zd_WifiTunnel_Release();
        zd_WifiSettings_Reset();
        zd_WifiSystem_Reset();
        releaseBuffers();
    }
    _gp_pWifiResponse = nullptr;
    setFoundInterface(0, 0, 0);
    zd_WifiModel_Clear();
}

void zd_Kestro_Wifi_GetFoundInterface(tZd_KestroWifi_FoundInterfaceTag* out) {
    pthread_mutex_lock(&_gp_libusbCtx.mutex);
    out->foundState = _gp_libusbCtx.foundState;
    out->vendorId = _gp_libusbCtx.vendorId;
    out->productId = _gp_libusbCtx.productId;
    pthread_mutex_unlock(&_gp_libusbCtx.mutex);
}

int32_t zd_Kestro_Wifi_WaitForFoundInterface(uint32_t timeoutMs,
                                             tZd_KestroWifi_FoundInterfaceTag* out) {
    // One fixed deadline, so wake-ups that do not bring the open state cannot lengthen the wait.
    // The cast comes before the multiplication because 5,000,000 ms is 5,000,000,000 µs, too much
    // for 32 bits.
    const int64_t deadline = zd_Util_GetWaitDeadline(static_cast<int64_t>(timeoutMs) * 1000);
    pthread_mutex_lock(&_gp_libusbCtx.mutex);
    // The state is tested before the first wait, so an interface that is already open returns at
    // once; a non-zero wait result, such as the time-out, ends the loop.
    while (_gp_libusbCtx.foundState != ZD_KESTRO_WIFI_FOUND_STATE_OPEN &&
           zd_Util_ThreadCondTimedWait(&_gp_libusbCtx.cond, &_gp_libusbCtx.mutex, deadline) == 0) {
    }
    // Filled on a time-out too, so the caller can still see ids that were kept with state 0.
    out->foundState = _gp_libusbCtx.foundState;
    out->vendorId = _gp_libusbCtx.vendorId;
    out->productId = _gp_libusbCtx.productId;
    pthread_mutex_unlock(&_gp_libusbCtx.mutex);
    return out->foundState == ZD_KESTRO_WIFI_FOUND_STATE_OPEN ? 1 : 0;
}

// Changes the ids alone and wakes no one, since waiters look only at the state. The reader's next
// connect or disconnect can overwrite them.
void zd_Kestro_Wifi_SetFoundInterfaceIds(int32_t vendorId, int32_t productId) {
    pthread_mutex_lock(&_gp_libusbCtx.mutex);
    _gp_libusbCtx.vendorId = vendorId;
    _gp_libusbCtx.productId = productId;
    pthread_mutex_unlock(&_gp_libusbCtx.mutex);
}

}  // extern "C"
