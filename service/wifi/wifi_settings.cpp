// Wi-Fi settings requests and their replies (family 0x01): connection state, connect and
// disconnect, the dongle's IP address, the default and runtime access-point settings, the
// current SSID, the scan list and the receiver's address.
#include <stdlib.h>
#include <string.h>
#include <atomic>

#include "log/zd_log.h"
#include "wifi/wifi_link.h"

namespace {

// Reply caches, guarded by the data lock.
std::atomic<int32_t> _gp_WifiConnectionState{ZD_KESTRO_WIFI_CONNECTION_UNKNOWN};
// All zeros stand for an address not known yet: that is the value at start, after a reset and from
// the moment a new address request is sent until its reply is stored.
uint8_t _gp_deviceIPAddress[4] = {};
// Owns its three strings, which are malloc'ed and zero-terminated. Each length is set only once
// all the strings needed have been copied, so a non-zero length implies a string behind it.
tZd_KestroWifi_WifiApInfoTag _gp_stDeviceDefaultWifiApInfo = {};
tZd_KestroWifi_WifiApSSIDInfoTag _gp_stWifiApCurConnectSsid = {};
// Owns pBuf, which holds the raw entries as the dongle sent them, without a terminator; bufLen is
// the only bound.
tZd_KestroWifi_ScanWifiApSSIDListTag _gp_stScanWifiApSSIDList = {};

// Result states of the Set requests.
std::atomic<int32_t> _gp_SetWifiConnection{ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED};
// Each of these states goes from NEVER_REQUESTED to SENT when the frame is about to be written,
// then to DONE or FAILED. A request refused earlier goes straight to FAILED. Being atomic, they
// are read by the host's entries without the data lock.
std::atomic<int32_t> _gp_SetWifiDisconnection{ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED};
std::atomic<int32_t> _gp_SetWifiApDefaultInfo{ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED};
std::atomic<int32_t> _gp_SetWifiApRuntimeConnectionInfo{ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED};
std::atomic<int32_t> _gp_SetDefaultTargetDeviceIP{ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED};

// Like the other clear functions here, it takes no lock itself: the caller must already hold the
// data lock.
void clearIpAddress() {
    memset(_gp_deviceIPAddress, 0, sizeof _gp_deviceIPAddress);
}

// The memset also nulls the pointers, so clearing twice in a row frees null and does no harm.
// Without it the next clear would free the same strings again.
void clearDefaultApInfo() {
    free(_gp_stDeviceDefaultWifiApInfo.pSsid);
    free(_gp_stDeviceDefaultWifiApInfo.pPwd);
    free(_gp_stDeviceDefaultWifiApInfo.pName);
    memset(&_gp_stDeviceDefaultWifiApInfo, 0, sizeof _gp_stDeviceDefaultWifiApInfo);
}

void clearCurrentSsid() {
    free(_gp_stWifiApCurConnectSsid.pSsid);
    _gp_stWifiApCurConnectSsid = {};
}

void clearScanList() {
    free(_gp_stScanWifiApSSIDList.pBuf);
    _gp_stScanWifiApSSIDList = {};
}

// One request kind of the family: its frame, its names in the log, its response code, its
// result state (Set requests) and the cache its answer fills (Get requests).
struct Request {
    // Also fixes the row's place in kRequests, see requestOf.
    int32_t msgType;
    // Used twice: written into the frame, and combined with the family to form the code the host
    // is notified with.
    uint8_t function;
    // Handed to the queue with the message. Connect and disconnect use the control priority, the
    // other rows the normal one.
    uint32_t priority;
    const char* sendName;  // "_Kestro_Wifi_Send<Request>"
    // Null for requests that fetch something; code that serves all rows must test it before
    // writing through it.
    std::atomic<int32_t>* resultState;
    // Called with the data lock held, just before the request is sent. Null for Set requests and
    // for the connection state, which is a single atomic and keeps its last value until a reply or
    // a failure.
    void (*clearCache)();
};

// The rows must stand in the order of the message numbers, without gaps, starting at
// ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE, because requestOf finds a row by subtraction. A new
// message needs its row at the matching position.
const Request kRequests[] = {
    {ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE, ZD_WIFI_FUNC_GET_CONNECTION_STATE,
     ZD_WIFI_PRIORITY_NORMAL, "_Kestro_Wifi_SendGetWifiConnectionState", nullptr, nullptr},
    {ZD_WIFI_MSG_SET_WIFI_CONNECTION, ZD_WIFI_FUNC_SET_CONNECTION, ZD_WIFI_PRIORITY_CONTROL,
     "_Kestro_Wifi_SendSetWifiConnection", &_gp_SetWifiConnection, nullptr},
    {ZD_WIFI_MSG_SET_WIFI_DISCONNECTION, ZD_WIFI_FUNC_SET_DISCONNECTION, ZD_WIFI_PRIORITY_CONTROL,
     "_Kestro_Wifi_SendSetWifiDisconnection", &_gp_SetWifiDisconnection, nullptr},
    {ZD_WIFI_MSG_GET_KESTRO_WIFI_IP_ADDRESS, ZD_WIFI_FUNC_GET_IP_ADDRESS, ZD_WIFI_PRIORITY_NORMAL,
     "_Kestro_Wifi_SendGetKestroWifiIPAddress", nullptr, clearIpAddress},
    {ZD_WIFI_MSG_SET_WIFI_AP_DEFAULT_INFO, ZD_WIFI_FUNC_SET_AP_DEFAULT_INFO,
     ZD_WIFI_PRIORITY_NORMAL, "_Kestro_Wifi_SendSetWifiApDefaultInfo", &_gp_SetWifiApDefaultInfo,
     nullptr},
    {ZD_WIFI_MSG_GET_WIFI_AP_DEFAULT_INFO, ZD_WIFI_FUNC_GET_AP_DEFAULT_INFO,
     ZD_WIFI_PRIORITY_NORMAL, "_Kestro_Wifi_SendGetWifiApDefaultInfo", nullptr, clearDefaultApInfo},
    {ZD_WIFI_MSG_SET_WIFI_AP_RUNTIME_CONNECTION_INFO, ZD_WIFI_FUNC_SET_AP_RUNTIME_INFO,
     ZD_WIFI_PRIORITY_NORMAL, "_Kestro_Wifi_SendSetWifiApRuntimeConnectionInfo",
     &_gp_SetWifiApRuntimeConnectionInfo, nullptr},
    {ZD_WIFI_MSG_GET_WIFI_AP_CURRENT_CONNECTION_SSID, ZD_WIFI_FUNC_GET_CURRENT_SSID,
     ZD_WIFI_PRIORITY_NORMAL, "_Kestro_Wifi_SendGetWifiApCurrentConnectionSSID", nullptr,
     clearCurrentSsid},
    {ZD_WIFI_MSG_REPORT_SCAN_WIFI_AP_SSID_LIST, ZD_WIFI_FUNC_SCAN_LIST, ZD_WIFI_PRIORITY_NORMAL,
     "_Kestro_Wifi_SendReportScanWifiApSSIDList", nullptr, clearScanList},
    {ZD_WIFI_MSG_SET_DEFAULT_TARGET_DEVICE_IP, ZD_WIFI_FUNC_SET_TARGET_DEVICE_IP,
     ZD_WIFI_PRIORITY_NORMAL, "_Kestro_Wifi_SendSetDefaultTargetDeviceIP",
     &_gp_SetDefaultTargetDeviceIP, nullptr},
};

// The first message number maps to row 0, the one three above it to row 3. There is no range
// check, so the caller must pass a number that has a row in the table.
const Request& requestOf(int32_t msgType) {
    return kRequests[msgType - ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE];
}

// The code of a request is the function byte of its frame.
uint32_t codeOf(const Request& request) {
    // Must give the same code that zd_WifiSettings_HandleReply derives from a reply's own family
    // and function, so that the host hears of a failure under the code it awaits for the answer.
    return zd_WifiFrame_ResponseCodeOf(ZD_WIFI_FAMILY_WIFI_CONTROL, request.function);
}

// A request that ends without an answer: its state says so, and the host hears of it.
void fail(const Request& request) {
    if (request.resultState != nullptr) {
        *request.resultState = ZD_KESTRO_WIFI_RESULT_FAILED;
    }
    // The connection state has no result state, so unknown is the only way to show that the
    // question went unanswered. Leaving the old value would pass it off as a fresh one.
    if (request.msgType == ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE) {
        _gp_WifiConnectionState = ZD_KESTRO_WIFI_CONNECTION_UNKNOWN;
    }
    // The notice comes last: a host that reads the state on hearing it finds the failure already
    // stored.
    zd_WifiLink_Notify(codeOf(request));
}

// Queues a request; one that the queue does not take (the queue logged why) reads as failed.
// The entries return 0 either way, as they do once a request is handed to the queue.
bool queue(const Request& request, void* pInfo) {
    // Zero from the queue means that it took the message, and with it the ownership of pInfo.
    const bool queued = _Kestro_Wifi_SendSelfMsg(request.msgType, pInfo, request.priority) == 0;
    if (!queued && request.resultState != nullptr) {
        *request.resultState = ZD_KESTRO_WIFI_RESULT_FAILED;
    }
    // On false pInfo still belongs to the caller, who must free it.
    return queued;
}

// Sends the frame that the caller has just encoded into the link's shared write buffer; the buffer
// must not be reused between encoding and this call.
void write(const Request& request) {
    // SENT is stored before the write, not after it. A reply handled before the write returns
    // would otherwise have its DONE or FAILED overwritten by SENT.
    if (request.resultState != nullptr) {
        *request.resultState = ZD_KESTRO_WIFI_RESULT_SENT;
    }
    const tZd_WifiWriteResult written = _Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer());
    if (written == ZD_WIFI_WRITE_SENT) {
        return;
    }
    // Only the wording tells a link that is not open from a write that failed; both end in fail,
    // which replaces SENT by FAILED.
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : %s \n", request.sendName,
               written == ZD_WIFI_WRITE_NOT_OPEN ? "no send failed" : "send failed");
    fail(request);
}

// Frees a copied record together with its strings. Null is accepted, and so is a half-filled
// record, as long as it came from calloc and its missing strings are null.
void freeApInfo(tZd_KestroWifi_WifiApInfoTag* info) {
    if (info != nullptr) {
        free(info->pSsid);
        free(info->pPwd);
        free(info->pName);
        free(info);
    }
}

// The writer's second look at a copied access-point record.
bool apInfoSendable(const Request& request, const tZd_KestroWifi_WifiApInfoTag* info) {
    if (info->ipAddr[0] == 0 || info->pSsid == nullptr || info->ssidLen == 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : error, ip =  0x%x, pSsid = 0x%x, ssidLen = %d\n", request.sendName,
                   info->ipAddr[0], info->pSsid != nullptr, info->ssidLen);
        return false;
    }
    // The password and the name are optional. Length 0 passes with a null pointer; a length
    // without bytes would make the encoder read from null.
    if (info->pwdLen != 0 && info->pPwd == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : error, pPwd = 0x%x, pwdLen = %d\n", request.sendName, 0, info->pwdLen);
        return false;
    }
    if (info->nameLen != 0 && info->pName == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : error, pName = 0x%x, nameLen = %d\n", request.sendName, 0, info->nameLen);
        return false;
    }
    return true;
}

// Checks, encodes and writes one access-point record. The record stays the property of the caller,
// which frees it afterwards whatever the outcome here.
void sendApInfo(const Request& request, tZd_KestroWifi_WifiApInfoTag* info) {
    if (info == nullptr || !apInfoSendable(request, info)) {
        fail(request);
        return;
    }
    // The block borrows the strings of info and copies none of them, so info must outlive the
    // encoding below.
    tZd_WifiFrame_ApBlock block = {
        {info->ipAddr[0], info->ipAddr[1], info->ipAddr[2], info->ipAddr[3]},
        info->securityMode,
        info->mode8021x,
        reinterpret_cast<const uint8_t*>(info->pSsid),
        info->ssidLen,
        reinterpret_cast<const uint8_t*>(info->pPwd),
        info->pwdLen,
        reinterpret_cast<const uint8_t*>(info->pName),
        info->nameLen};
    // If the encoder refuses the block, nothing is written, and the request goes to FAILED without
    // having been SENT.
    if (zd_WifiFrame_EncodeApInfo(zd_WifiLink_WriteBuffer(), request.function, &block) !=
        ZD_WIFI_FRAME_OK) {
        fail(request);
        return;
    }
    write(request);
}

// ---- Set entries 25 and 27 ----

char* copyBytes(const char* bytes, uint32_t length) {
    // No terminator is added, since the length travels beside the bytes. The length must not be 0:
    // malloc(0) may return null, which the callers would take for lack of memory. They sort that
    // case out beforehand.
    char* copy = static_cast<char*>(malloc(length));
    if (copy != nullptr) {
        memcpy(copy, bytes, length);
    }
    return copy;
}

// The common way out of setApInfo before queueing: frees what has been copied so far, marks the
// request failed, notifies the host and hands the error back so that the caller can return it in
// one statement. It writes through resultState untested, so it suits only rows that have one.
int32_t refuseApInfo(const Request& request, tZd_KestroWifi_WifiApInfoTag* copy, int32_t error) {
    freeApInfo(copy);
    *request.resultState = ZD_KESTRO_WIFI_RESULT_FAILED;
    zd_WifiLink_Notify(codeOf(request));
    return error;
}

// Copies one optional string of the record; false after logging when it cannot be had.
bool copyOptional(const char* entry, const char* field, const char* source, uint32_t length,
                  char** target, int32_t* error) {
    // An absent string is a success: the target keeps the null that calloc gave it.
    if (length == 0) {
        return true;
    }
    if (source == nullptr) {
        // The first letter of field picks the spelling in the log: "pwd" gives Pwd, "name" gives
        // Name. Another field name starting with p would be logged as the password.
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : %s error, %sLen = %d, p%s = 0x%x\n", entry, field, field, length,
                   field[0] == 'p' ? "Pwd" : "Name", 0);
        *error = ZD_ERROR_BAD_PARAMETER;
        return false;
    }
    *target = copyBytes(source, length);
    if (*target == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : %s malloc failed\n", entry,
                   field[0] == 'p' ? "pwd" : "pName");
        *error = ZD_ERROR_OUT_OF_MEMORY;
        return false;
    }
    return true;
}

// Checks the host's record and queues a deep copy of it. The frame is built later, when the queue
// delivers the message, so the host may change or free its own record as soon as this returns.
int32_t setApInfo(const Request& request, const char* entry,
                  const tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    if (pWifiApInfo == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : pWifiApInfo = NULL\n", entry);
        return refuseApInfo(request, nullptr, ZD_ERROR_BAD_PARAMETER);
    }
    // calloc matters here: the string pointers start as null, so refuseApInfo can free the copy at
    // any step below, however far it has been filled.
    auto* copy =
        static_cast<tZd_KestroWifi_WifiApInfoTag*>(calloc(1, sizeof(tZd_KestroWifi_WifiApInfoTag)));
    if (copy == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : pInfo malloc failed\n", entry);
        return refuseApInfo(request, nullptr, ZD_ERROR_OUT_OF_MEMORY);
    }
    memcpy(copy->ipAddr, pWifiApInfo->ipAddr, sizeof copy->ipAddr);
    copy->securityMode = pWifiApInfo->securityMode;
    copy->mode8021x = pWifiApInfo->mode8021x;
    if (copy->ipAddr[0] == 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : ipAddr error\n", entry);
        return refuseApInfo(request, copy, ZD_ERROR_BAD_PARAMETER);
    }
    // Tested before the copy, so copyBytes is not called with a null source or a zero length.
    if (pWifiApInfo->ssidLen == 0 || pWifiApInfo->pSsid == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : ssid error, ssidLen = %d, pSsid = 0x%x\n", entry, pWifiApInfo->ssidLen,
                   pWifiApInfo->pSsid != nullptr);
        return refuseApInfo(request, copy, ZD_ERROR_BAD_PARAMETER);
    }
    // The frame carries each length in one byte and all strings in one frame.
    if (pWifiApInfo->ssidLen > ZD_KESTRO_WIFI_AP_STRING_MAX ||
        pWifiApInfo->pwdLen > ZD_KESTRO_WIFI_AP_STRING_MAX ||
        pWifiApInfo->nameLen > ZD_KESTRO_WIFI_AP_STRING_MAX ||
        pWifiApInfo->ssidLen + pWifiApInfo->pwdLen + pWifiApInfo->nameLen >
            ZD_KESTRO_WIFI_AP_STRINGS_MAX) {
        // The single limits are tested before the sum, which keeps the sum from wrapping. With an
        // ssidLen of 0xFFFFFFFF and a pwdLen of 2 the 32-bit sum would be 1 and pass, but the
        // first test has already refused the record.
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : length error, ssidLen = %u, pwdLen = %u, nameLen = %u\n", entry,
                   pWifiApInfo->ssidLen, pWifiApInfo->pwdLen, pWifiApInfo->nameLen);
        return refuseApInfo(request, copy, ZD_ERROR_BAD_PARAMETER);
    }
    copy->pSsid = copyBytes(pWifiApInfo->pSsid, pWifiApInfo->ssidLen);
    if (copy->pSsid == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : ssid malloc failed\n", entry);
        return refuseApInfo(request, copy, ZD_ERROR_OUT_OF_MEMORY);
    }
    copy->ssidLen = pWifiApInfo->ssidLen;
    int32_t error = 0;
    // The || stops at the first failure, so error holds the code of the string that failed. A
    // password copied before the name failed is freed with the record.
    if (!copyOptional(entry, "pwd", pWifiApInfo->pPwd, pWifiApInfo->pwdLen, &copy->pPwd, &error) ||
        !copyOptional(entry, "name", pWifiApInfo->pName, pWifiApInfo->nameLen, &copy->pName,
                      &error)) {
        return refuseApInfo(request, copy, error);
    }
    // The lengths follow only when both copies have succeeded; an absent string has length 0 to go
    // with its null pointer.
    copy->pwdLen = pWifiApInfo->pwdLen;
    copy->nameLen = pWifiApInfo->nameLen;
    // Once taken by the queue, the copy is freed by zd_WifiSettings_Send. If it is not taken it is
    // freed here, and the host learns of it from the FAILED result state, not from the returned 0.
    if (!queue(request, copy)) {
        freeApInfo(copy);
    }
    return 0;
}

// ---- replies ----

char* terminatedCopy(const uint8_t* bytes, uint32_t length) {
    // One extra byte for the terminator: an SSID of 5 bytes takes 6. Length 0 gives an empty
    // string, not null, so null from here means that the allocation failed.
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy != nullptr) {
        memcpy(copy, bytes, length);
        copy[length] = '\0';
    }
    return copy;
}

// Replaces the cached access-point settings, or empties them: never a half-filled record.
void storeDefaultApInfo(const tZd_WifiFrame_Reply* reply) {
    tZd_WifiFrame_ApInfoReply info;
    // Decoded before the lock is taken, so that the host's readers are held up only while the
    // cache itself changes.
    const bool accepted = zd_WifiFrame_DecodeApInfo(reply, &info);
    zd_WifiLink_DataLock();
    // The old settings go even when the reply was not accepted; the host then reads an empty
    // record and not an outdated one.
    clearDefaultApInfo();
    if (accepted) {
        tZd_KestroWifi_WifiApInfoTag& cache = _gp_stDeviceDefaultWifiApInfo;
        memcpy(cache.ipAddr, info.ipAddr, sizeof cache.ipAddr);
        cache.securityMode = info.securityMode;
        cache.mode8021x = info.mode8021x;
        cache.pSsid = terminatedCopy(info.ssid, info.ssidLen);
        // An empty password or name stays null, so that the test below can tell "none sent" from
        // "copy failed" by the length.
        cache.pPwd = info.pwdLen > 0 ? terminatedCopy(info.pwd, info.pwdLen) : nullptr;
        cache.pName = info.nameLen > 0 ? terminatedCopy(info.name, info.nameLen) : nullptr;
        // Names the first string that was sent but could not be copied. With pwdLen 8 and a null
        // pPwd it yields "pPwd"; with pwdLen 0 the same null is correct and the check moves on to
        // the name.
        const char* missing = cache.pSsid == nullptr                       ? "pSsid"
                              : info.pwdLen > 0 && cache.pPwd == nullptr   ? "pPwd"
                              : info.nameLen > 0 && cache.pName == nullptr ? "pName"
                                                                           : nullptr;
        if (missing != nullptr) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseGetWifiApDefaultInfo : "
                       "_gp_stDeviceDefaultWifiApInfo.%s == NULL \n",
                       missing);
            // Drops the address and the modes as well, together with the strings that were copied.
            clearDefaultApInfo();
        } else {
            cache.ssidLen = info.ssidLen;
            cache.pwdLen = info.pwdLen;
            cache.nameLen = info.nameLen;
        }
    }
    zd_WifiLink_DataUnlock();
}

// An accepted reply of zero bytes is cached as an empty string with length 0, which differs from
// the null left by a refused reply or a failed allocation.
void storeCurrentSsid(const tZd_WifiFrame_Reply* reply) {
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    const bool accepted = zd_WifiFrame_DecodeResultBytes(reply, &bytes, &count);
    zd_WifiLink_DataLock();
    clearCurrentSsid();
    if (accepted) {
        _gp_stWifiApCurConnectSsid.pSsid = terminatedCopy(bytes, count);
        _gp_stWifiApCurConnectSsid.ssidLen =
            _gp_stWifiApCurConnectSsid.pSsid != nullptr ? count : 0;
    }
    zd_WifiLink_DataUnlock();
}

// Only a list of whole entries is kept: the host walks it by the entries' own lengths.
void storeScanList(const tZd_WifiFrame_Reply* reply) {
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    bool accepted = zd_WifiFrame_DecodeResultBytes(reply, &bytes, &count);
    // Checked only after a successful decode, since bytes is still null otherwise.
    if (accepted && !zd_WifiFrame_ScanListIsWellFormed(bytes, count)) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Wifi_ResponseReportScanWifiAPSSIDList : entries run past the list, "
                   "len = %u \n",
                   count);
        // From here on a malformed list is treated like a refused reply: the cache is emptied, and
        // the host is still notified by the caller.
        accepted = false;
    }
    zd_WifiLink_DataLock();
    clearScanList();
    if (accepted) {
        _gp_stScanWifiApSSIDList.pBuf = static_cast<uint8_t*>(malloc(count));
        if (_gp_stScanWifiApSSIDList.pBuf == nullptr) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseReportScanWifiAPSSIDList : "
                       "_gp_stScanWifiApSSIDList.pBuf == NULL \n");
        } else {
            memcpy(_gp_stScanWifiApSSIDList.pBuf, bytes, count);
            // Set only with a buffer in place, so bufLen never claims bytes that are not there.
            _gp_stScanWifiApSSIDList.bufLen = count;
        }
    }
    zd_WifiLink_DataUnlock();
}

// The local address starts as zeros, so bytes that the decoder leaves unwritten reach the cache as
// 0 and not as remains of the previous address.
void storeIpAddress(const tZd_WifiFrame_Reply* reply) {
    uint8_t address[4] = {};
    zd_WifiFrame_DecodeIpAddress(reply, address);
    zd_WifiLink_DataLock();
    memcpy(_gp_deviceIPAddress, address, sizeof address);
    zd_WifiLink_DataUnlock();
}

}  // namespace

// Returns every cache and result state to its starting value. The caches are emptied in one hold
// of the lock, so a host copying one of them meets it either whole or empty.
void zd_WifiSettings_Reset(void) {
    zd_WifiLink_DataLock();
    _gp_WifiConnectionState = ZD_KESTRO_WIFI_CONNECTION_UNKNOWN;
    clearIpAddress();
    clearDefaultApInfo();
    clearCurrentSsid();
    clearScanList();
    for (const Request& request : kRequests) {
        if (request.resultState != nullptr) {
            *request.resultState = ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED;
        }
    }
    zd_WifiLink_DataUnlock();
}

// Forgets the connection state when the link changes. No request is sent: the state stays unknown
// until a reply or a network notice sets it. The other caches and the result states are left
// alone.
void zd_WifiSettings_LinkChanged(void) {
    _gp_WifiConnectionState = ZD_KESTRO_WIFI_CONNECTION_UNKNOWN;
    zd_WifiLink_Notify(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);
}

// Carries out one queued message: looks up its row, empties the cache that the answer will fill,
// encodes the frame and writes it. It takes over pInfo, which is a copied record, four address
// bytes or null, depending on the message.
void zd_WifiSettings_Send(int32_t msgType, void* pInfo) {
    const Request& request = requestOf(msgType);
    // Emptied before sending, so that a request that fails or gets no answer leaves nothing old
    // for the host to read. The lock is released again before the frame is written.
    if (request.clearCache != nullptr) {
        zd_WifiLink_DataLock();
        request.clearCache();
        zd_WifiLink_DataUnlock();
    }
    uint8_t* frame = zd_WifiLink_WriteBuffer();
    switch (msgType) {
        case ZD_WIFI_MSG_SET_WIFI_AP_DEFAULT_INFO:
        case ZD_WIFI_MSG_SET_WIFI_AP_RUNTIME_CONNECTION_INFO:
            // sendApInfo writes the frame or reports the failure by itself, hence the return
            // below: a break would send the buffer a second time.
            sendApInfo(request, static_cast<tZd_KestroWifi_WifiApInfoTag*>(pInfo));
            freeApInfo(static_cast<tZd_KestroWifi_WifiApInfoTag*>(pInfo));
            return;
        case ZD_WIFI_MSG_SET_DEFAULT_TARGET_DEVICE_IP:
            if (pInfo == nullptr) {
                fail(request);
                return;
            }
            // The address is in the frame after this, so its copy can be freed before the write.
            zd_WifiFrame_EncodeTargetDeviceIp(frame, static_cast<const uint8_t*>(pInfo));
            free(pInfo);
            break;
        // Fetching requests, connect and disconnect carry no data beyond family and function.
        // Their entries queue null, so there is nothing to free.
        default:
            zd_WifiFrame_EncodeEmpty(frame, ZD_WIFI_FAMILY_WIFI_CONTROL, request.function);
            break;
    }
    write(request);
}

// Stores what a reply of this family says, then notifies the host with the reply's code. The host
// fetches the contents afterwards through the Response entries.
void zd_WifiSettings_HandleReply(const tZd_WifiFrame_Reply* reply) {
    const uint32_t code = zd_WifiFrame_ResponseCodeOf(reply->family, reply->function);
    switch (reply->function) {
        case ZD_WIFI_FUNC_GET_CONNECTION_STATE:
            _gp_WifiConnectionState = zd_WifiFrame_DecodeConnectionState(reply);
            break;
        case ZD_WIFI_FUNC_LEFT_NETWORK:
        case ZD_WIFI_FUNC_JOINED_NETWORK:
            // The dongle sends these without being asked. One that does not pass the check changes
            // nothing and is not reported to the host.
            if (!zd_WifiFrame_IsNetworkNotice(reply)) {
                return;
            }
            _gp_WifiConnectionState = reply->function == ZD_WIFI_FUNC_JOINED_NETWORK
                                          ? ZD_KESTRO_WIFI_CONNECTED
                                          : ZD_KESTRO_WIFI_DISCONNECTED;
            break;
        // The function byte is passed to requestOf as if it were a message number, so for these
        // five requests the two numberings must agree. Their rows must also have a result state,
        // because it is written untested.
        case ZD_WIFI_FUNC_SET_CONNECTION:
        case ZD_WIFI_FUNC_SET_DISCONNECTION:
        case ZD_WIFI_FUNC_SET_AP_DEFAULT_INFO:
        case ZD_WIFI_FUNC_SET_AP_RUNTIME_INFO:
        case ZD_WIFI_FUNC_SET_TARGET_DEVICE_IP:
            *requestOf(reply->function).resultState = zd_WifiFrame_DecodeResultSucceeded(reply)
                                                          ? ZD_KESTRO_WIFI_RESULT_DONE
                                                          : ZD_KESTRO_WIFI_RESULT_FAILED;
            break;
        // The store functions return nothing: a reply they cannot use leaves the cache empty, and
        // the host is notified all the same, which ends its wait.
        case ZD_WIFI_FUNC_GET_IP_ADDRESS:
            storeIpAddress(reply);
            break;
        case ZD_WIFI_FUNC_GET_AP_DEFAULT_INFO:
            storeDefaultApInfo(reply);
            break;
        case ZD_WIFI_FUNC_GET_CURRENT_SSID:
            storeCurrentSsid(reply);
            break;
        case ZD_WIFI_FUNC_SCAN_LIST:
            storeScanList(reply);
            break;
        default:
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseWifiControl : undefined func = 0x%x \n",
                       reply->function);
            // The host is not told of a function that no request here corresponds to.
            return;
    }
    // The store functions have released the data lock by now, so a host that answers the notice by
    // calling a Response entry can take it.
    zd_WifiLink_Notify(code);
}

extern "C" {

// Only queues the question. The answer is read later with
// zd_Kestro_Wifi_ResponseWifiConnectionState, once the host has been notified. If the queue
// refuses it, no result state records that, as this request has none.
int32_t zd_Kestro_Wifi_GetWifiConnectionState(void) {
    queue(requestOf(ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE), nullptr);
    return 0;
}

// Whether the dongle carried it out is read with zd_Kestro_Wifi_ResponseSetWifiConnection, not
// from the return value.
int32_t zd_Kestro_Wifi_SetWifiConnection(void) {
    queue(requestOf(ZD_WIFI_MSG_SET_WIFI_CONNECTION), nullptr);
    return 0;
}

int32_t zd_Kestro_Wifi_SetWifiDisconnection(void) {
    queue(requestOf(ZD_WIFI_MSG_SET_WIFI_DISCONNECTION), nullptr);
    return 0;
}

// The cached address is emptied when the message is sent, not here; until then the previous
// address can still be read.
int32_t zd_Kestro_Wifi_GetKestroWifiIPAddress(void) {
    queue(requestOf(ZD_WIFI_MSG_GET_KESTRO_WIFI_IP_ADDRESS), nullptr);
    return 0;
}

// Differs from the runtime entry only in the row and the name used in the log; checks, copying and
// error codes are those of setApInfo.
int32_t zd_Kestro_Wifi_SetWifiApDefaultInfo(const tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    return setApInfo(requestOf(ZD_WIFI_MSG_SET_WIFI_AP_DEFAULT_INFO),
                     "zd_Kestro_Wifi_SetWifiApDefaultInfo", pWifiApInfo);
}

int32_t zd_Kestro_Wifi_GetWifiApDefaultInfo(void) {
    queue(requestOf(ZD_WIFI_MSG_GET_WIFI_AP_DEFAULT_INFO), nullptr);
    return 0;
}

int32_t zd_Kestro_Wifi_SetWifiApRuntimeConnectionInfo(
    const tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    return setApInfo(requestOf(ZD_WIFI_MSG_SET_WIFI_AP_RUNTIME_CONNECTION_INFO),
                     "zd_Kestro_Wifi_SetWifiApRuntimeConnectionInfo", pWifiApInfo);
}

int32_t zd_Kestro_Wifi_GetWifiApCurrentConnectionSSID(void) {
    queue(requestOf(ZD_WIFI_MSG_GET_WIFI_AP_CURRENT_CONNECTION_SSID), nullptr);
    return 0;
}

int32_t zd_Kestro_Wifi_ReportScanWifiApSSIDList(void) {
    queue(requestOf(ZD_WIFI_MSG_REPORT_SCAN_WIFI_AP_SSID_LIST), nullptr);
    return 0;
}

// Queues a copy of the four bytes, so the caller's array need not outlive the call.
int32_t zd_Kestro_Wifi_SetDefaultTargetDeviceIP(const uint8_t ipAddr[4]) {
    const Request& request = requestOf(ZD_WIFI_MSG_SET_DEFAULT_TARGET_DEVICE_IP);
    if (ipAddr == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_SetDefaultTargetDeviceIP : ipAddr = NULL\n");
        // A null address is also recorded as FAILED and notified, so a host that watches only the
        // notices learns of it too.
        fail(request);
        return ZD_ERROR_BAD_PARAMETER;
    }
    auto* copy = static_cast<uint8_t*>(malloc(4));
    if (copy == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_SetDefaultTargetDeviceIP : pIpAddr malloc failed\n");
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    memcpy(copy, ipAddr, 4);
    // As with the access-point records, the copy belongs to the queue once taken and is freed
    // after encoding; if refused it is freed here.
    if (!queue(request, copy)) {
        free(copy);
    }
    return 0;
}

// Reads the last known state without asking the dongle and without the data lock, as it is a
// single atomic.
int32_t zd_Kestro_Wifi_ResponseWifiConnectionState(void) {
    return _gp_WifiConnectionState;
}

int32_t zd_Kestro_Wifi_ResponseSetWifiConnection(void) {
    return _gp_SetWifiConnection;
}

int32_t zd_Kestro_Wifi_ResponseSetWifiDisconnection(void) {
    return _gp_SetWifiDisconnection;
}

int32_t zd_Kestro_Wifi_ResponseSetWifiApDefaultInfo(void) {
    return _gp_SetWifiApDefaultInfo;
}

int32_t zd_Kestro_Wifi_ResponseSetWifiApRuntimeConnectionInfo(void) {
    return _gp_SetWifiApRuntimeConnectionInfo;
}

int32_t zd_Kestro_Wifi_ResponseSetDefaultTargetDeviceIP(void) {
    return _gp_SetDefaultTargetDeviceIP;
}

// Copied under the lock, so the four bytes come from one reply and are not a mix of two.
void zd_Kestro_Wifi_ResponseGetKestroWifiIPAddress(uint8_t ipAddr[4]) {
    if (ipAddr == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetKestroWifiIPAddress : ipAddr = NULL\n");
        return;
    }
    zd_WifiLink_DataLock();
    memcpy(ipAddr, _gp_deviceIPAddress, sizeof _gp_deviceIPAddress);
    zd_WifiLink_DataUnlock();
}

// Frees the strings but not the record, which is the host's. The pointers must be null or come
// from zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo; nulling them allows a second call. The
// security fields keep their values.
void zd_Kestro_Wifi_FreeWifiApDefaultInfoData(tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    if (pWifiApInfo == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_FreeWifiApDefaultInfoData : pWifiApInfo = NULL\n");
        return;
    }
    free(pWifiApInfo->pSsid);
    free(pWifiApInfo->pPwd);
    free(pWifiApInfo->pName);
    pWifiApInfo->pSsid = nullptr;
    pWifiApInfo->pPwd = nullptr;
    pWifiApInfo->pName = nullptr;
    memset(pWifiApInfo->ipAddr, 0, sizeof pWifiApInfo->ipAddr);
    pWifiApInfo->ssidLen = 0;
    pWifiApInfo->pwdLen = 0;
    pWifiApInfo->nameLen = 0;
}

// Copies one cached string into a new zero-terminated buffer of the host's record.
static void copyOut(const char* field, const char* cached, uint32_t cachedLen, char** target,
                    uint32_t* targetLen) {
    // An absent string leaves the target as it is, which is null with length 0 because the record
    // was emptied first.
    if (cached == nullptr || cachedLen == 0) {
        return;
    }
    *target = terminatedCopy(reinterpret_cast<const uint8_t*>(cached), cachedLen);
    if (*target == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo : pWifiApInfo->%s = NULL\n", field);
        return;
    }
    *targetLen = cachedLen;
}

void zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo(tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    if (pWifiApInfo == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo : pWifiApInfo = NULL\n");
        return;
    }
    // Frees the strings of an earlier call, so one record can be reused without leaking. For the
    // same reason the host must zero a new record before its first use: stray pointers would be
    // freed here.
    zd_Kestro_Wifi_FreeWifiApDefaultInfoData(pWifiApInfo);
    zd_WifiLink_DataLock();
    const tZd_KestroWifi_WifiApInfoTag& cache = _gp_stDeviceDefaultWifiApInfo;
    memcpy(pWifiApInfo->ipAddr, cache.ipAddr, sizeof cache.ipAddr);
    pWifiApInfo->securityMode = cache.securityMode;
    pWifiApInfo->mode8021x = cache.mode8021x;
    // Each string is copied on its own: if one allocation fails, that field stays null with length
    // 0 while the others are still filled.
    copyOut("pSsid", cache.pSsid, cache.ssidLen, &pWifiApInfo->pSsid, &pWifiApInfo->ssidLen);
    copyOut("pPwd", cache.pPwd, cache.pwdLen, &pWifiApInfo->pPwd, &pWifiApInfo->pwdLen);
    copyOut("pName", cache.pName, cache.nameLen, &pWifiApInfo->pName, &pWifiApInfo->nameLen);
    zd_WifiLink_DataUnlock();
}

void zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* pWifiApSSIDInfo) {
    if (pWifiApSSIDInfo == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID : pWifiApSSIDInfo = NULL\n");
        return;
    }
    free(pWifiApSSIDInfo->pSsid);
    pWifiApSSIDInfo->pSsid = nullptr;
    pWifiApSSIDInfo->ssidLen = 0;
}

void zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* pWifiApSSIDInfo) {
    if (pWifiApSSIDInfo == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID : pWifiApSSIDInfo = "
                   "NULL\n");
        return;
    }
    // The record must be zeroed or come from an earlier call, since its pSsid is freed here.
    zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID(pWifiApSSIDInfo);
    zd_WifiLink_DataLock();
    // Tests the pointer and not the length, so an empty SSID reaches the host as an empty string,
    // while null means that none is known.
    if (_gp_stWifiApCurConnectSsid.pSsid != nullptr) {
        pWifiApSSIDInfo->pSsid =
            terminatedCopy(reinterpret_cast<const uint8_t*>(_gp_stWifiApCurConnectSsid.pSsid),
                           _gp_stWifiApCurConnectSsid.ssidLen);
        if (pWifiApSSIDInfo->pSsid == nullptr) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID : "
                       "pWifiApSSIDInfo->pSsid = NULL\n");
        } else {
            pWifiApSSIDInfo->ssidLen = _gp_stWifiApCurConnectSsid.ssidLen;
        }
    }
    zd_WifiLink_DataUnlock();
}

void zd_Kestro_Wifi_FreeScanWifiAPSSIDList(
    tZd_KestroWifi_ScanWifiApSSIDListTag* pScanWifiApSSIDList) {
    if (pScanWifiApSSIDList == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_FreeScanWifiAPSSIDList : pScanWifiApSSIDList = NULL\n");
        return;
    }
    // Frees only the buffer; the record stays with the host and can be filled again.
    free(pScanWifiApSSIDList->pBuf);
    pScanWifiApSSIDList->pBuf = nullptr;
    pScanWifiApSSIDList->bufLen = 0;
}

void zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList(
    tZd_KestroWifi_ScanWifiApSSIDListTag* pScanWifiApSSIDList) {
    if (pScanWifiApSSIDList == nullptr) {
        zd_Log_Msg(
            ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
            "zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList : pScanWifiApSSIDList = NULL\n");
        return;
    }
    // Empties the host's record first, so it reads as no list if nothing is cached or the
    // allocation fails. A new record must be zeroed before its first use.
    zd_Kestro_Wifi_FreeScanWifiAPSSIDList(pScanWifiApSSIDList);
    zd_WifiLink_DataLock();
    if (_gp_stScanWifiApSSIDList.pBuf != nullptr) {
        // The host gets its own buffer because the cached one is freed by the next scan request or
        // reply. It must be given back through zd_Kestro_Wifi_FreeScanWifiAPSSIDList or a further
        // call of this entry.
        pScanWifiApSSIDList->pBuf = static_cast<uint8_t*>(malloc(_gp_stScanWifiApSSIDList.bufLen));
        if (pScanWifiApSSIDList->pBuf == nullptr) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList : "
                       "pScanWifiApSSIDList->pBuf = NULL\n");
        } else {
            memcpy(pScanWifiApSSIDList->pBuf, _gp_stScanWifiApSSIDList.pBuf,
                   _gp_stScanWifiApSSIDList.bufLen);
            pScanWifiApSSIDList->bufLen = _gp_stScanWifiApSSIDList.bufLen;
        }
    }
    zd_WifiLink_DataUnlock();
}

}  // extern "C"
