// System requests and their replies (family 0x10): the module's name, firmware version and MAC
// address, and named data items kept in the dongle ("WIFI_PROTECTION" holds the settings lock).
// Also the custom family (0xFE): debug output off and the firmware transfer.
#include <stdlib.h>
#include <string.h>
#include <atomic>

#include "log/zd_log.h"
#include "wifi/wifi_link.h"
#include "wifi/wifi_platform.h"

namespace {

// Slots allocated for the list at once. The code here fills slot 0 only, so count goes from 0 to 1
// and no further.
constexpr uint32_t kGeneralDataCapacity = 5;

// Reply caches, guarded by the data lock.
tZd_KestroWifi_SystemMoudleNameTag _gp_stSystemModuleName = {};
// All zeros stands for "no answer yet": both this and the MAC address are zeroed again before each
// request and on reset.
uint8_t _gp_systemVersion[4] = {};
uint8_t _gp_kestroWifiMacAddress[6] = {};

// The general-data cache holds the first item name the dongle ever answered; later answers for
// that name refresh it, answers for other names are not kept. Names and data are kept whole.
struct GeneralDataList {
    // Can be allocated while count is still 0, after a failed copy in cacheGeneralData, so count
    // and not this pointer tells whether an item is held.
    tZd_KestroWifi_GeneralDataInfoTag* pInfoList = nullptr;
    uint32_t count = 0;
};
GeneralDataList _gp_generalDataInfoList;

// Atomic instead of guarded by the data lock, because the sender, the link-opened handler and the
// polling entry each change it. TRANSFERRING becomes DONE only through zd_WifiSystem_LinkOpened.
std::atomic<int32_t> _gp_SetDeviceUpdateFw{ZD_KESTRO_WIFI_FW_IDLE};

// Call with the data lock held. An empty cache is fine, since free accepts null.
void clearModuleName() {
    free(_gp_stSystemModuleName.pModuleName);
    _gp_stSystemModuleName = {};
}

// Call with the data lock held. The array is freed outside the loop because it may exist with no
// items in it.
void clearGeneralData() {
    for (uint32_t i = 0; i < _gp_generalDataInfoList.count; ++i) {
        free(_gp_generalDataInfoList.pInfoList[i].pName);
        free(_gp_generalDataInfoList.pInfoList[i].pData);
    }
    free(_gp_generalDataInfoList.pInfoList);
    _gp_generalDataInfoList = {};
}

// Null means only that memory ran out, even for length 0. The spare byte is left unset, so the
// copy is not a terminated string: go by the stored length, or write the terminator as
// zd_Kestro_Wifi_SetDeviceUpdateFw does.
uint8_t* copyOf(const void* bytes, uint32_t length) {
    // One byte more, so that an empty copy is still a buffer.
    auto* copy = static_cast<uint8_t*>(malloc(length + 1));
    if (copy != nullptr && length > 0) {
        memcpy(copy, bytes, length);
    }
    return copy;
}

// Also takes a half-built record: copyGeneralDataRequest starts from zeroed memory, so members not
// yet filled are null and free skips them.
void freeGeneralDataRequest(tZd_KestroWifi_GeneralDataInfoTag* request) {
    if (request != nullptr) {
        free(request->pName);
        free(request->pData);
        free(request);
    }
}

void freeUpdateFwRequest(tZd_KestroWifi_DeviceUpdateFwTag* request) {
    if (request != nullptr) {
        free(request->pFilePath);
        free(request);
    }
}

// The state is stored before the notification, so a listener that polls as soon as it is told
// finds the new value.
void setFirmwareState(int32_t state) {
    _gp_SetDeviceUpdateFw = state;
    zd_WifiLink_Notify(ZD_KESTRO_WIFI_RESPONSE_UPDATE_FW_STATE);
}

// ---- writer ----

void sendIdentityRequest(int32_t msgType) {
    // Indexed by the distance from the module-name message, so the three message numbers must be
    // consecutive and in this order: name 0, version 1, MAC 2. Adding or reordering messages means
    // changing this table too.
    static const uint8_t kFunctions[] = {ZD_WIFI_FUNC_MODULE_NAME, ZD_WIFI_FUNC_SYSTEM_VERSION,
                                         ZD_WIFI_FUNC_WIFI_MAC};
    const uint8_t function = kFunctions[msgType - ZD_WIFI_MSG_GET_SYSTEM_MODULE_NAME];
    // The old value is dropped before the request goes out, so a request that fails leaves an
    // empty result and not a stale one. The lock is released before the bus write, which keeps
    // readers of the caches from waiting on the device.
    zd_WifiLink_DataLock();
    if (msgType == ZD_WIFI_MSG_GET_SYSTEM_MODULE_NAME) {
        clearModuleName();
    } else if (msgType == ZD_WIFI_MSG_GET_SYSTEM_VERSION) {
        memset(_gp_systemVersion, 0, sizeof _gp_systemVersion);
    } else {
        memset(_gp_kestroWifiMacAddress, 0, sizeof _gp_kestroWifiMacAddress);
    }
    zd_WifiLink_DataUnlock();
    zd_WifiFrame_EncodeEmpty(zd_WifiLink_WriteBuffer(), ZD_WIFI_FAMILY_SYSTEM, function);
    // Without a sent request there is no reply to wait for, so the response code is raised here.
    // The listener then reads the cleared cache.
    if (_Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer()) != ZD_WIFI_WRITE_SENT) {
        zd_WifiLink_Notify(zd_WifiFrame_ResponseCodeOf(ZD_WIFI_FAMILY_SYSTEM, function));
    }
}

// Leaves the request to its caller: zd_WifiSystem_Send frees it after this returns, whether or not
// the frame went out.
void sendGeneralData(int32_t msgType, tZd_KestroWifi_GeneralDataInfoTag* request) {
    uint8_t* frame = zd_WifiLink_WriteBuffer();
    const bool save = msgType == ZD_WIFI_MSG_SAVE_GENERAL_DATA;
    const uint32_t code =
        save ? ZD_KESTRO_WIFI_RESPONSE_SAVE_GENERAL_DATA : ZD_KESTRO_WIFI_RESPONSE_GET_GENERAL_DATA;
    const auto* name =
        reinterpret_cast<const uint8_t*>(request != nullptr ? request->pName : nullptr);
    // A null request counts as refused, so it takes the same path as a frame that could not be
    // encoded, and request is not dereferenced in either encoder call.
    const int encoded = request == nullptr ? ZD_WIFI_FRAME_REFUSED
                        : save
                            ? zd_WifiFrame_EncodeSaveGeneralData(frame, name, request->nameLen,
                                                                 request->pData, request->dataLen)
                            : zd_WifiFrame_EncodeGetGeneralData(frame, name, request->nameLen);
    // The order matters: a refused frame is never written, as the second test runs only after a
    // good encoding. Either failure raises the response code, so a listener is not left waiting.
    if (encoded != ZD_WIFI_FRAME_OK || _Kestro_Wifi_WriteUsbBus(frame) != ZD_WIFI_WRITE_SENT) {
        zd_WifiLink_Notify(code);
    }
}

// The firmware file goes out in numbered chunks without waiting for answers; the dongle then
// restarts, and the reader reports the transfer done when the interface comes back.
void sendFirmware(const tZd_KestroWifi_DeviceUpdateFwTag* request) {
    tZd_WifiFile* file = zd_WifiPlatform_OpenFile(request->pFilePath);
    if (file == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Wifi_SendSetDeviceUpdateFw : firmware file open failed, pFilePath = "
                   "%s\n",
                   request->pFilePath);
        // An open failure has its own state, apart from the one used for read and write failures.
        setFirmwareState(ZD_KESTRO_WIFI_FW_OPEN_FAILED);
        return;
    }
    const int64_t size = zd_WifiPlatform_FileSize(file);
    // Set before the first chunk, because zd_WifiSystem_LinkOpened reports DONE only if it finds
    // this state when the interface returns.
    setFirmwareState(ZD_KESTRO_WIFI_FW_TRANSFERRING);
    uint8_t chunk[ZD_WIFI_FRAME_FW_CHUNK_MAX];
    int64_t offset = 0;
    uint16_t packetIndex = 1;
    // The test comes last so that an empty file still enters the body: with size 0, remaining and
    // read are 0 and the transfer ends as FAILED. A leading test would skip the loop and leave the
    // state at TRANSFERRING.
    do {
        // An unreadable size reads as nothing, which ends the transfer as a failed read.
        const int64_t remaining = size - offset;
        // Full chunks until the tail: a file ten bytes longer than ZD_WIFI_FRAME_FW_CHUNK_MAX asks
        // for the maximum first, then for 10. Comparing in 64 bits before the cast keeps a large
        // remainder from being cut down.
        const uint32_t wanted = remaining <= 0
                                    ? 0
                                    : static_cast<uint32_t>(remaining < ZD_WIFI_FRAME_FW_CHUNK_MAX
                                                                ? remaining
                                                                : ZD_WIFI_FRAME_FW_CHUNK_MAX);
        const uint32_t read = wanted > 0 ? zd_WifiPlatform_ReadFile(file, chunk, wanted) : 0;
        if (read == 0) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_SendSetDeviceUpdateFw : firmware file read failed\n");
            setFirmwareState(ZD_KESTRO_WIFI_FW_FAILED);
            zd_WifiPlatform_CloseFile(file);
            return;
        }
        // The chunk is encoded into the link's write buffer, the same one the other requests use,
        // so each frame must be written before the next is built.
        uint8_t* frame = zd_WifiLink_WriteBuffer();
        // Packet numbers start at 1, and every chunk carries the size of the whole file along with
        // its own bytes.
        zd_WifiFrame_EncodeFirmwareChunk(frame, packetIndex++, static_cast<uint32_t>(size), chunk,
                                         read);
        // One chunk that is not sent ends the whole transfer; there is no retry and no resuming
        // from offset.
        if (_Kestro_Wifi_WriteUsbBus(frame) != ZD_WIFI_WRITE_SENT) {
            setFirmwareState(ZD_KESTRO_WIFI_FW_FAILED);
            zd_WifiPlatform_CloseFile(file);
            return;
        }
        // Advances by what was really read, so a short read only makes a smaller chunk and the
        // next one continues from there.
        offset += read;
    } while (offset < size);
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
               "_Kestro_Wifi_SendSetDeviceUpdateFw : fileTotalSize = %lld, offset = %lld\n",
               static_cast<long long>(size), static_cast<long long>(offset));
    // The state is deliberately still TRANSFERRING here: sending the last chunk is not success,
    // which is reported only once the link opens again.
    zd_WifiPlatform_CloseFile(file);
}

// ---- reader ----

void storeModuleName(const tZd_WifiFrame_Reply* reply) {
    // Decoding is done before the lock is taken, so the lock covers just the change of the cache.
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    const bool accepted = zd_WifiFrame_DecodeResultBytes(reply, &bytes, &count);
    zd_WifiLink_DataLock();
    // The old name goes even when the reply is not accepted, so a refused answer reads as no name.
    clearModuleName();
    if (accepted) {
        _gp_stSystemModuleName.pModuleName = reinterpret_cast<char*>(copyOf(bytes, count));
        // Pointer and length are kept in step: if the copy fails, the length stays 0 beside the
        // null pointer.
        _gp_stSystemModuleName.moduleNameLen =
            _gp_stSystemModuleName.pModuleName != nullptr ? count : 0;
    }
    zd_WifiLink_DataUnlock();
}

void storeFixed(const tZd_WifiFrame_Reply* reply) {
    // Zeroed first, since the decoders' results are not checked: bytes a decoder leaves unwritten
    // are stored as zeros.
    uint8_t version[4] = {};
    uint8_t mac[6] = {};
    if (reply->function == ZD_WIFI_FUNC_SYSTEM_VERSION) {
        zd_WifiFrame_DecodeSystemVersion(reply, version);
    } else {
        zd_WifiFrame_DecodeWifiMac(reply, mac);
    }
    zd_WifiLink_DataLock();
    if (reply->function == ZD_WIFI_FUNC_SYSTEM_VERSION) {
        memcpy(_gp_systemVersion, version, sizeof version);
    } else {
        memcpy(_gp_kestroWifiMacAddress, mac, sizeof mac);
    }
    zd_WifiLink_DataUnlock();
}

// Lengths are compared first, so memcmp stays inside both names, which are not terminated. "WIFI"
// (4) and "WIFI_PROTECTION" (15) differ at once, though one begins the other.
bool sameName(const tZd_KestroWifi_GeneralDataInfoTag& item, const uint8_t* name,
              uint32_t nameLen) {
    return item.nameLen == nameLen && memcmp(item.pName, name, nameLen) == 0;
}

// Caches an answered item (data may be empty); call with the data lock held.
void cacheGeneralData(const uint8_t* name, uint32_t nameLen, const uint8_t* data,
                      uint32_t dataLen) {
    GeneralDataList& list = _gp_generalDataInfoList;
    // With an item held, only a changed value under the same name gets past this test; another
    // name, or identical data, leaves the cache as it is.
    if (list.count > 0) {
        tZd_KestroWifi_GeneralDataInfoTag& first = list.pInfoList[0];
        if (!sameName(first, name, nameLen) ||
            (first.dataLen == dataLen &&
             (dataLen == 0 || memcmp(first.pData, data, dataLen) == 0))) {
            return;
        }
        // The old data is released before the new copy is tried. If that copy fails, the item
        // keeps its name with no data, so a lookup never returns the outdated value.
        free(first.pData);
        first.pData = nullptr;
        first.dataLen = 0;
        // An answer with no data ends as a null pointer and length 0, still listed under its name.
        if (dataLen > 0) {
            first.pData = copyOf(data, dataLen);
            if (first.pData == nullptr) {
                zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                           "_Kestro_Wifi_ResponseGetGeneralData : in list, pData malloc failed\n");
                return;
            }
            first.dataLen = dataLen;
        }
        return;
    }
    // Allocated once and kept if the copies below fail, so the next answer reuses it;
    // clearGeneralData releases it.
    if (list.pInfoList == nullptr) {
        list.pInfoList = static_cast<tZd_KestroWifi_GeneralDataInfoTag*>(
            calloc(kGeneralDataCapacity, sizeof(tZd_KestroWifi_GeneralDataInfoTag)));
    }
    // Both copies are attempted before any check, so one branch handles every failure; freeing the
    // copy that was not made does nothing.
    char* nameCopy = reinterpret_cast<char*>(copyOf(name, nameLen));
    uint8_t* dataCopy = dataLen > 0 ? copyOf(data, dataLen) : nullptr;
    if (list.pInfoList == nullptr || nameCopy == nullptr || (dataLen > 0 && dataCopy == nullptr)) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Wifi_ResponseGetGeneralData : new list, data malloc failed, pName = "
                   "%s, pData = %s, dataLen = %d\n",
                   nameCopy != nullptr ? "yes" : "NULL", dataCopy != nullptr ? "yes" : "NULL",
                   dataLen);
        free(nameCopy);
        free(dataCopy);
        return;
    }
    // The list now owns both copies. The item counts as present only from the next line on, after
    // all its members are set.
    list.pInfoList[0] = {nameCopy, nameLen, dataCopy, dataLen};
    list.count = 1;
}

void storeGeneralData(const tZd_WifiFrame_Reply* reply) {
    tZd_WifiFrame_GeneralDataReply answer;
    zd_WifiFrame_DecodeGeneralData(reply, &answer);
    switch (answer.kind) {
        case ZD_WIFI_GENERAL_DATA_ERROR:
            // An error answer leaves the cache untouched, so a value from an earlier answer stays
            // readable. zd_WifiSystem_HandleReply still notifies the listener.
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseGetGeneralData : errCode = 0x%x \n", answer.errCode);
            return;
        case ZD_WIFI_GENERAL_DATA_IGNORED:
            // Of the ignored replies, only those whose first payload byte is 0 are logged; the
            // length test guards the read of that byte in an empty payload.
            if (reply->length >= 1 && reply->payload[0] == 0) {
                zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                           "_Kestro_Wifi_ResponseGetGeneralData : lengths do not fit the frame, "
                           "len = %u \n",
                           reply->length);
            }
            return;
        // A missing item takes the same path as a found one. If it is cached, a lookup succeeds
        // for that name instead of reporting ZD_ERROR_GENERAL_DATA_NOT_CACHED.
        case ZD_WIFI_GENERAL_DATA_ITEM:
        case ZD_WIFI_GENERAL_DATA_MISSING:
            // An item without a name could not be looked up, since
            // zd_Kestro_Wifi_ResponseGetGeneralData refuses a zero name length, yet it would take
            // the only slot in use.
            if (answer.nameLen == 0) {
                return;
            }
            zd_WifiLink_DataLock();
            cacheGeneralData(answer.name, answer.nameLen, answer.data, answer.dataLen);
            zd_WifiLink_DataUnlock();
            return;
    }
}

// True when the queue took the request (else the queue logged why and the record is the
// caller's). The entries return 0 either way, as they do once a request is handed to the queue.
bool queueRequest(int32_t msgType, void* pInfo) {
    return _Kestro_Wifi_SendSelfMsg(msgType, pInfo, ZD_WIFI_PRIORITY_NORMAL) == 0;
}

// Checks and copies a general-data request; the error code, or 0 with `*copy` made.
int32_t copyGeneralDataRequest(const char* entry, bool withData,
                               const tZd_KestroWifi_GeneralDataInfoTag* info,
                               tZd_KestroWifi_GeneralDataInfoTag** copy) {
    if (info == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : failed , pGeneralDataInfoInfo == NULL\n", entry);
        return ZD_ERROR_BAD_PARAMETER;
    }
    // The name travels with a one-byte length, and name and data share one frame.
    if (info->pName == nullptr || info->nameLen == 0 ||
        info->nameLen > ZD_KESTRO_WIFI_GENERAL_NAME_MAX) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : failed , pName = 0x%x, nameLen = %d\n", entry, info->pName != nullptr,
                   info->nameLen);
        return ZD_ERROR_BAD_PARAMETER;
    }
    // For a get request the caller's data members are ignored, so they may hold anything.
    const uint32_t dataLen = withData ? info->dataLen : 0;
    if (withData && dataLen != 0 && info->pData == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : failed, pData = NULL, dataLen = %d\n", entry, dataLen);
        return ZD_ERROR_BAD_PARAMETER;
    }
    // Name and data must fit the payload along with three further bytes: a 15-byte name leaves
    // ZD_WIFI_FRAME_PAYLOAD_MAX - 18 for data. Subtracting avoids the overflow that adding two
    // caller-given lengths could cause, and relies on nameLen having been bounded above.
    if (dataLen > ZD_WIFI_FRAME_PAYLOAD_MAX - 3 - info->nameLen) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : failed, nameLen = %u, dataLen = %u exceed the frame\n", entry,
                   info->nameLen, dataLen);
        return ZD_ERROR_BAD_PARAMETER;
    }
    *copy = static_cast<tZd_KestroWifi_GeneralDataInfoTag*>(calloc(1, sizeof **copy));
    if (*copy == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : pInfo malloc failed\n", entry);
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    (*copy)->pName = reinterpret_cast<char*>(copyOf(info->pName, info->nameLen));
    (*copy)->nameLen = info->nameLen;
    if ((*copy)->pName == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : pInfo.pName malloc failed\n",
                   entry);
        // `*copy` still holds the freed address after this, so a caller may use it only when the
        // result is 0.
        freeGeneralDataRequest(*copy);
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    if (dataLen > 0) {
        (*copy)->pData = copyOf(info->pData, dataLen);
        if ((*copy)->pData == nullptr) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : pInfo.pData malloc failed\n",
                       entry);
            freeGeneralDataRequest(*copy);
            return ZD_ERROR_OUT_OF_MEMORY;
        }
        (*copy)->dataLen = dataLen;
    }
    return 0;
}

// On success the record belongs to the queue and is freed by zd_WifiSystem_Send. A result other
// than 0 means that checking or copying failed and nothing was queued.
int32_t queueGeneralData(int32_t msgType, const char* entry,
                         const tZd_KestroWifi_GeneralDataInfoTag* info) {
    tZd_KestroWifi_GeneralDataInfoTag* copy = nullptr;
    int32_t result =
        copyGeneralDataRequest(entry, msgType == ZD_WIFI_MSG_SAVE_GENERAL_DATA, info, &copy);
    if (result == 0 && !queueRequest(msgType, copy)) {
        freeGeneralDataRequest(copy);
    }
    return result;
}

}  // namespace

// Forgets all cached answers and any transfer state without notifying listeners. The transfer
// state is atomic and so is set outside the lock.
void zd_WifiSystem_Reset(void) {
    zd_WifiLink_DataLock();
    clearModuleName();
    memset(_gp_systemVersion, 0, sizeof _gp_systemVersion);
    memset(_gp_kestroWifiMacAddress, 0, sizeof _gp_kestroWifiMacAddress);
    clearGeneralData();
    zd_WifiLink_DataUnlock();
    _gp_SetDeviceUpdateFw = ZD_KESTRO_WIFI_FW_IDLE;
}

// Only a pending transfer turns into DONE and is announced. If the link opens in any other state,
// such as idle or after a failure, that state is kept and nothing is sent.
void zd_WifiSystem_LinkOpened(void) {
    int32_t transferring = ZD_KESTRO_WIFI_FW_TRANSFERRING;
    if (_gp_SetDeviceUpdateFw.compare_exchange_strong(transferring, ZD_KESTRO_WIFI_FW_DONE)) {
        zd_WifiLink_Notify(ZD_KESTRO_WIFI_RESPONSE_UPDATE_FW_STATE);
    }
}

// Also true after the last chunk has gone out, until the link opens again, the transfer fails or
// the state is reset.
int32_t zd_WifiSystem_IsFirmwareTransferPending(void) {
    return _gp_SetDeviceUpdateFw == ZD_KESTRO_WIFI_FW_TRANSFERRING;
}

// Takes over pInfo: the cases that carry a record free it once the frame is written or given up,
// so the queueing side must not touch it again. The identity and debug-off requests are queued
// with null and have nothing to free.
void zd_WifiSystem_Send(int32_t msgType, void* pInfo) {
    switch (msgType) {
        case ZD_WIFI_MSG_GET_SYSTEM_MODULE_NAME:
        case ZD_WIFI_MSG_GET_SYSTEM_VERSION:
        case ZD_WIFI_MSG_GET_DEVICE_WIFI_MAC:
            sendIdentityRequest(msgType);
            break;
        case ZD_WIFI_MSG_SAVE_GENERAL_DATA:
        case ZD_WIFI_MSG_GET_GENERAL_DATA:
            sendGeneralData(msgType, static_cast<tZd_KestroWifi_GeneralDataInfoTag*>(pInfo));
            freeGeneralDataRequest(static_cast<tZd_KestroWifi_GeneralDataInfoTag*>(pInfo));
            break;
        case ZD_WIFI_MSG_SET_DEVICE_DEBUG_OFF:
            zd_WifiFrame_EncodeDebugOff(zd_WifiLink_WriteBuffer());
            // The write result is not looked at and no response code is raised for this request;
            // its reply is dropped quietly in zd_WifiSystem_HandleReply.
            _Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer());
            break;
        case ZD_WIFI_MSG_SET_DEVICE_UPDATE_FW:
            // sendFirmware reads the record without a check of its own, unlike sendGeneralData, so
            // null has to be stopped here.
            if (pInfo != nullptr) {
                sendFirmware(static_cast<tZd_KestroWifi_DeviceUpdateFwTag*>(pInfo));
            }
            freeUpdateFwRequest(static_cast<tZd_KestroWifi_DeviceUpdateFwTag*>(pInfo));
            break;
        default:
            // Frees the outer block only. A new message whose record owns further buffers needs
            // its own case.
            free(pInfo);
            break;
    }
}

// Each known system reply updates its cache first and raises its response code last, so a listener
// can fetch the value straight away.
void zd_WifiSystem_HandleReply(const tZd_WifiFrame_Reply* reply) {
    if (reply->family == ZD_WIFI_FAMILY_CUSTOM) {
        // Replies of the custom family store nothing and notify nobody. The firmware transfer does
        // not depend on them: its end is seen when the link reopens.
        if (reply->function != ZD_WIFI_FUNC_DEBUG_OFF &&
            reply->function != ZD_WIFI_FUNC_UPDATE_FW) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseCustom : undefined func = 0x%x \n", reply->function);
        }
        return;
    }
    uint32_t errCode = 0;
    switch (reply->function) {
        case ZD_WIFI_FUNC_MODULE_NAME:
            storeModuleName(reply);
            break;
        case ZD_WIFI_FUNC_SYSTEM_VERSION:
        case ZD_WIFI_FUNC_WIFI_MAC:
            storeFixed(reply);
            break;
        case ZD_WIFI_FUNC_SAVE_GENERAL_DATA:
            // A failed save shows only in the log; the listener gets the same response code as for
            // a save that worked.
            if (zd_WifiFrame_DecodeSaveGeneralDataError(reply, &errCode)) {
                zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                           "_Kestro_Wifi_ResponseSaveGeneralData : errCode = 0x%x \n", errCode);
            }
            break;
        case ZD_WIFI_FUNC_GET_GENERAL_DATA:
            storeGeneralData(reply);
            break;
        default:
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseSystem : undefined func = 0x%x \n", reply->function);
            // Returns past the notification below, since an unknown function has no result to
            // announce.
            return;
    }
    zd_WifiLink_Notify(zd_WifiFrame_ResponseCodeOf(reply->family, reply->function));
}

extern "C" {

// Only asks for the name. The answer arrives later, announced by its response code, and is fetched
// with zd_Kestro_Wifi_ResponseGetSystemModuleName; the version and MAC requests work the same way.
int32_t zd_Kestro_Wifi_GetSystemModuleName(void) {
    queueRequest(ZD_WIFI_MSG_GET_SYSTEM_MODULE_NAME, nullptr);
    return 0;
}

int32_t zd_Kestro_Wifi_GetSystemVersion(void) {
    queueRequest(ZD_WIFI_MSG_GET_SYSTEM_VERSION, nullptr);
    return 0;
}

int32_t zd_Kestro_Wifi_GetDeviceWifiMac(void) {
    queueRequest(ZD_WIFI_MSG_GET_DEVICE_WIFI_MAC, nullptr);
    return 0;
}

// The name and data are copied before this returns, so the caller may release its own buffers at
// once.
int32_t zd_Kestro_Wifi_SaveGeneralData(
    const tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    return queueGeneralData(ZD_WIFI_MSG_SAVE_GENERAL_DATA, "zd_Kestro_Wifi_SaveGeneralData",
                            pGeneralDataInfoInfo);
}

// Only the name is used from the record. The value is fetched afterwards with
// zd_Kestro_Wifi_ResponseGetGeneralData under the same name.
int32_t zd_Kestro_Wifi_GetGeneralData(
    const tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    return queueGeneralData(ZD_WIFI_MSG_GET_GENERAL_DATA, "zd_Kestro_Wifi_GetGeneralData",
                            pGeneralDataInfoInfo);
}

int32_t zd_Kestro_Wifi_SetDeviceDebugOff(void) {
    queueRequest(ZD_WIFI_MSG_SET_DEVICE_DEBUG_OFF, nullptr);
    return 0;
}

int32_t zd_Kestro_Wifi_SetDeviceUpdateFw(const tZd_KestroWifi_DeviceUpdateFwTag* pDeviceUpdateFw) {
    // Comes before the argument checks, so a refused call also discards the outcome of an earlier
    // transfer.
    _gp_SetDeviceUpdateFw = ZD_KESTRO_WIFI_FW_IDLE;
    if (pDeviceUpdateFw == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_SetDeviceUpdateFw : failed , pDeviceUpdateFw == NULL\n");
        return ZD_ERROR_BAD_PARAMETER;
    }
    if (pDeviceUpdateFw->pFilePath == nullptr || pDeviceUpdateFw->bufLen == 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_SetDeviceUpdateFw : failed , pFilePath = 0x%x, bufLen = %d\n",
                   pDeviceUpdateFw->pFilePath != nullptr, pDeviceUpdateFw->bufLen);
        return ZD_ERROR_BAD_PARAMETER;
    }
    auto* copy = static_cast<tZd_KestroWifi_DeviceUpdateFwTag*>(
        calloc(1, sizeof(tZd_KestroWifi_DeviceUpdateFwTag)));
    if (copy == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_SetDeviceUpdateFw : pInfo malloc failed\n");
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    // The path may run short of bufLen: it ends at its first zero byte.
    const size_t length = strnlen(pDeviceUpdateFw->pFilePath, pDeviceUpdateFw->bufLen);
    // An empty path passes the checks and still gets a one-byte buffer, so null here means only
    // that memory ran out.
    copy->pFilePath = reinterpret_cast<char*>(copyOf(pDeviceUpdateFw->pFilePath, length));
    if (copy->pFilePath == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_SetDeviceUpdateFw : pInfo.pFilePath malloc failed\n");
        free(copy);
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    // Uses the spare byte from copyOf. For "fw.bin" in a 64-byte buffer, length is 6, the copy has
    // 7 bytes, the terminator goes to index 6 and bufLen becomes 6.
    copy->pFilePath[length] = '\0';
    copy->bufLen = static_cast<uint32_t>(length);
    if (!queueRequest(ZD_WIFI_MSG_SET_DEVICE_UPDATE_FW, copy)) {
        freeUpdateFwRequest(copy);
    }
    return 0;
}

int32_t zd_Kestro_Wifi_GetDriverState(void) {
    // The driver flag starts set, the reader sets it again when it starts, and nothing clears it.
    return 1;
}

// Releases the name but not the struct, which stays the caller's. Clearing the pointer makes a
// second call harmless.
void zd_Kestro_Wifi_FreeSystemModuleName(tZd_KestroWifi_SystemMoudleNameTag* pstSystemModuleName) {
    if (pstSystemModuleName == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_FreeSystemModuleName : pstSystemModuleName = NULL\n");
        return;
    }
    free(pstSystemModuleName->pModuleName);
    pstSystemModuleName->pModuleName = nullptr;
    pstSystemModuleName->moduleNameLen = 0;
}

void zd_Kestro_Wifi_ResponseGetSystemModuleName(
    tZd_KestroWifi_SystemMoudleNameTag* pstSystemModuleName) {
    if (pstSystemModuleName == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetSystemModuleName : pstSystemModuleName = NULL\n");
        return;
    }
    // Frees whatever name the struct holds, so it must be zeroed before its first use here. It may
    // then be passed again and again without leaking the earlier name.
    zd_Kestro_Wifi_FreeSystemModuleName(pstSystemModuleName);
    zd_WifiLink_DataLock();
    // If no name is cached, the caller gets a null pointer and length 0 from the release above.
    // The copy is made under the lock because the reader may replace the cached name.
    if (_gp_stSystemModuleName.pModuleName != nullptr) {
        pstSystemModuleName->pModuleName = reinterpret_cast<char*>(
            copyOf(_gp_stSystemModuleName.pModuleName, _gp_stSystemModuleName.moduleNameLen));
        if (pstSystemModuleName->pModuleName == nullptr) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "zd_Kestro_Wifi_ResponseGetSystemModuleName : "
                       "pstSystemModuleName->pModuleName = NULL\n");
        } else {
            // Set only once the copy exists, so a length other than 0 always comes with a buffer.
            // The name is not terminated and must be read by this length.
            pstSystemModuleName->moduleNameLen = _gp_stSystemModuleName.moduleNameLen;
        }
    }
    zd_WifiLink_DataUnlock();
}

// Gives four zero bytes while no version has been stored; there is no separate sign that the
// answer is still due.
void zd_Kestro_Wifi_ResponseGetSystemVersion(uint8_t version[4]) {
    if (version == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetSystemVersion : version = NULL\n");
        return;
    }
    zd_WifiLink_DataLock();
    memcpy(version, _gp_systemVersion, sizeof _gp_systemVersion);
    zd_WifiLink_DataUnlock();
}

// The buffer must have room for 6 bytes: the array size in the parameter is not enforced by the
// language. All zeros means no address is stored.
void zd_Kestro_Wifi_ResponseGetDeviceWifiMac(uint8_t wifiMacAddress[6]) {
    if (wifiMacAddress == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetDeviceWifiMac : wifiMacAddress = NULL\n");
        return;
    }
    zd_WifiLink_DataLock();
    memcpy(wifiMacAddress, _gp_kestroWifiMacAddress, sizeof _gp_kestroWifiMacAddress);
    zd_WifiLink_DataUnlock();
}

int32_t zd_Kestro_Wifi_ResponseGetGeneralData(
    tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    if (pGeneralDataInfoInfo == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetGeneralData : failed, pGeneralDataInfoInfo = NULL\n");
        return ZD_ERROR_BAD_PARAMETER;
    }
    if (pGeneralDataInfoInfo->pName == nullptr || pGeneralDataInfoInfo->nameLen == 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetGeneralData : failed , pName = 0x%x, nameLen = %d\n",
                   pGeneralDataInfoInfo->pName != nullptr, pGeneralDataInfoInfo->nameLen);
        return ZD_ERROR_BAD_PARAMETER;
    }
    // Overwritten without being freed, so data from an earlier call must first be released with
    // zd_Kestro_Wifi_FreeGetGeneralData. Clearing both members here also leaves them empty on
    // every later failure.
    pGeneralDataInfoInfo->pData = nullptr;
    pGeneralDataInfoInfo->dataLen = 0;
    int32_t result = ZD_ERROR_GENERAL_DATA_NOT_CACHED;
    zd_WifiLink_DataLock();
    for (uint32_t i = 0; i < _gp_generalDataInfoList.count; ++i) {
        const tZd_KestroWifi_GeneralDataInfoTag& item = _gp_generalDataInfoList.pInfoList[i];
        if (!sameName(item, reinterpret_cast<const uint8_t*>(pGeneralDataInfoInfo->pName),
                      pGeneralDataInfoInfo->nameLen)) {
            continue;
        }
        result = 0;
        // A known item with no data returns 0 with a null pData, which differs from a name that is
        // not cached.
        if (item.dataLen > 0) {
            pGeneralDataInfoInfo->pData = copyOf(item.pData, item.dataLen);
            if (pGeneralDataInfoInfo->pData == nullptr) {
                zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                           "zd_Kestro_Wifi_ResponseGetGeneralData : pGeneralDataInfoInfo->pData "
                           "malloc failed\n");
                result = ZD_ERROR_OUT_OF_MEMORY;
            } else {
                pGeneralDataInfoInfo->dataLen = item.dataLen;
            }
        }
        break;
    }
    zd_WifiLink_DataUnlock();
    return result;
}

// Frees only the data that the lookup allocated; pName was supplied by the caller and is left
// alone.
void zd_Kestro_Wifi_FreeGetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    if (pGeneralDataInfoInfo == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_FreeGetGeneralData : pGeneralDataInfoInfo = NULL\n");
        return;
    }
    free(pGeneralDataInfoInfo->pData);
    pGeneralDataInfoInfo->pData = nullptr;
    pGeneralDataInfoInfo->dataLen = 0;
}

int32_t zd_Kestro_Wifi_ResponseSetDeviceUpdateFw(void) {
    // If another thread changes the state meanwhile, the failed exchange reloads it into this
    // variable and the loop judges it afresh, so a new state is not wiped to idle unseen.
    int32_t state = _gp_SetDeviceUpdateFw;
    // A failure is reported once: reading it returns to idle.
    while (state > ZD_KESTRO_WIFI_FW_TRANSFERRING &&
           !_gp_SetDeviceUpdateFw.compare_exchange_weak(state, ZD_KESTRO_WIFI_FW_IDLE)) {
    }
    // This is the value from before the reset, so the caller that cleared the state is the one
    // that gets to see it.
    return state;
}

}  // extern "C"
