// The service function table: 70 entries in slot order, entry 0 first. Entries from 13 on are
// thin forwarders to the keypad front (zd_kestro_*) and the Wi-Fi part (zd_Kestro_Wifi_*); their
// C names are those a host's documentation uses, so a debugger or dladdr names every slot.
#include "api/service_entries.h"
#include "keypad/zd_kestro.h"
#include "tessaro/kestro_wifi.h"

namespace {

// Any entry, stored under the table's one pointer type; callers call it through its own type.
template <typename Function>
tZd_KestroServiceFunc entry(Function* function) {
    // The cast hides each function's signature from the compiler, so a changed parameter list
    // still builds here and breaks only in a host that calls through the old type. A host must
    // cast the pointer back to the entry's exact type before calling it, since a call through any
    // other type is undefined.
    return reinterpret_cast<tZd_KestroServiceFunc>(function);
}

// Folds a result to exactly 1 or 0: 0 stays 0, while 5 and -1 both become 1. Slots 20 and 34 to 36
// use it. It does not suit an entry whose result carries a code or a count, because the value
// would be lost.
int32_t asFlag(int32_t value) {
    return value != 0 ? 1 : 0;
}

}  // namespace

extern "C" {

// Works before init, since it reads constants only and touches no library state. A host can divide
// the size by its own pointer size to learn how many slots it may index: 560 / 8 = 70, or 280 / 4
// = 70 on a 32-bit build.
void _KestroServiceAPI_GetLibStVersion(uint32_t* version, uint32_t* tableSize) {
    if (version != nullptr) {
        *version = ZD_KESTRO_SERVICE_API_VERSION;
    }
    // The size comes from the entry-count constant because the array is defined further down; the
    // static_assert after the table keeps the two equal.
    if (tableSize != nullptr) {
        *tableSize = ZD_KESTRO_SERVICE_API_ENTRIES * sizeof(tZd_KestroServiceFunc);
    }
}

// Slots 4-7 and 9-12 keep their places so that every later entry keeps its slot number; a host
// that calls one anyway gets an error instead of a jump through a null pointer.
int32_t zd_KestroServiceAPI_Reserved(void) {
    // Reads no argument and writes no output, so one function can fill all eight reserved slots. A
    // caller's output buffers keep what they held before the call.
    return ZD_ERROR_BAD_PARAMETER;
}

// ---- Keypad and LEDs (slots 13-19).

int32_t _KestroServiceAPI_Kestro_SetLedOn(uint32_t ledMask, uint32_t value) {
    // No range check is made on the mask or the value here; both reach the keypad front unchanged,
    // and its result goes back to the host as it is.
    return zd_kestro_SetLedOn(ledMask, value);
}
int32_t _KestroServiceAPI_Kestro_SetLedOff(uint32_t ledMask) {
    return zd_kestro_SetLedOff(ledMask);
}
// Neither the signature nor the call gives the period a unit; among the LED entries only slot 17
// names one, in intervalMs.
int32_t _KestroServiceAPI_Kestro_SetLedFlash(uint32_t ledMask, uint32_t value, uint32_t period) {
    return zd_kestro_SetLedFlash(ledMask, value, period);
}
// Takes the same three uint32_t parameters in the same order as slot 15. Swapping value and period
// would compile without a warning, so keep the order when editing either entry.
int32_t _KestroServiceAPI_Kestro_SetLedGradientFlash(uint32_t ledMask, uint32_t value,
                                                     uint32_t period) {
    return zd_kestro_SetLedGradientFlash(ledMask, value, period);
}
// The first argument is a mode, not an LED mask as in slots 13 to 16, so the arguments of those
// entries cannot be reused here.
int32_t _KestroServiceAPI_Kestro_SetLedCycleFlash(uint32_t mode, uint32_t count,
                                                  uint32_t intervalMs) {
    return zd_kestro_SetLedCycleFlash(mode, count, intervalMs);
}
// The byte is not folded to 0 or 1 on the way in: a host that passes 2 hands 2 to the keypad
// front.
int32_t _KestroServiceAPI_Kestro_ReportConnectState(uint8_t isConnected) {
    return zd_kestro_ReportConnectState(isConnected);
}
// Asks the keypad front, whereas slot 2 asks the Wi-Fi part for its device model. The two entries
// have separate sources, so one cannot simply stand in for the other.
int32_t _KestroServiceAPI_Kestro_GetPluginKestroDeviceModel(void) {
    return zd_kestro_GetPluginKestroDeviceModel();
}

// ---- Wi-Fi settings requests (slots 20-30).

int32_t _KestroServiceAPI_KestroWifi_IsKestroWifiDevice(void) {
    // Folded so that a host may compare the result with 1 and not just test it for non-zero.
    return asFlag(zd_Kestro_Wifi_IsKestroWifiDevice());
}
// Like the other requests without an output parameter, this one has a counterpart among the
// answers, here slot 49. The return value is passed on unfolded.
int32_t _KestroServiceAPI_KestroWifi_GetWifiConnectionState(void) {
    return zd_Kestro_Wifi_GetWifiConnectionState();
}
int32_t _KestroServiceAPI_KestroWifi_SetWifiConnection(void) {
    return zd_Kestro_Wifi_SetWifiConnection();
}
int32_t _KestroServiceAPI_KestroWifi_SetWifiDisconnection(void) {
    return zd_Kestro_Wifi_SetWifiDisconnection();
}
// There is no buffer for the address here; the four bytes are delivered through the array
// parameter of slot 52.
int32_t _KestroServiceAPI_KestroWifi_GetKestroWifiIPAddress(void) {
    return zd_Kestro_Wifi_GetKestroWifiIPAddress();
}
// The record is passed by pointer with no null check and no copy at this level. The matching
// answer is slot 53.
int32_t _KestroServiceAPI_KestroWifi_SetWifiApDefaultInfo(
    tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    return zd_Kestro_Wifi_SetWifiApDefaultInfo(pWifiApInfo);
}
// Three slots belong together: this request, slot 54 with the record to be filled, and slot 55 to
// release the data afterwards.
int32_t _KestroServiceAPI_KestroWifi_GetWifiApDefaultInfo(void) {
    return zd_Kestro_Wifi_GetWifiApDefaultInfo();
}
// Shares its record type with slot 25 but has an answer slot of its own, 56 instead of 53, so a
// host must not mix up the two pairs.
int32_t _KestroServiceAPI_KestroWifi_SetWifiApRuntimeConnectionInfo(
    tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    return zd_Kestro_Wifi_SetWifiApRuntimeConnectionInfo(pWifiApInfo);
}
// Its answer is slot 57, and slot 58 frees what that answer delivered.
int32_t _KestroServiceAPI_KestroWifi_GetWifiApCurrentConnectionSSID(void) {
    return zd_Kestro_Wifi_GetWifiApCurrentConnectionSSID();
}
// The list arrives through slot 59 and is released through slot 60; nothing but the result code
// comes back from this call.
int32_t _KestroServiceAPI_KestroWifi_ReportScanWifiApSSIDList(void) {
    return zd_Kestro_Wifi_ReportScanWifiApSSIDList();
}
// An array parameter is only a pointer in C and C++, so the 4 is not enforced: a shorter array
// would compile, and the caller must supply four bytes. The answer is slot 61.
int32_t _KestroServiceAPI_KestroWifi_SetDefaultTargetDeviceIP(const uint8_t ipAddr[4]) {
    return zd_Kestro_Wifi_SetDefaultTargetDeviceIP(ipAddr);
}

// ---- TCP tunnel (slots 31-40).

int32_t _KestroServiceAPI_KestroWifi_TcpOpenConnection(
    tZd_KestroWifi_TcpPortInfoTag** ppTcpPortInfo, uint32_t serverPort, uint32_t isClient,
    int64_t openTimeoutMsecs) {
    // The pointer to a pointer lets the callee set the host's own variable; slots 32 to 38 then
    // take that pointer by value. The timeout is 64 bits wide even on the 32-bit build, so a host
    // type that declares it narrower would misplace the arguments.
    return zd_Kestro_Wifi_TcpOpenConnection(ppTcpPortInfo, serverPort, isClient, openTimeoutMsecs);
}
// Receives the pointer by value, so it cannot reset the host's variable. Closing and freeing are
// separate entries, 32 and 39.
int32_t _KestroServiceAPI_KestroWifi_TcpCloseConnection(
    tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo) {
    return zd_Kestro_Wifi_TcpCloseConnection(pTcpPortInfo);
}
// The length and the timeout are passed on without a cap, and the result is not folded, unlike
// that of the three waits that follow.
int32_t _KestroServiceAPI_KestroWifi_TcpWriteData(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                                  const uint8_t* pData, uint32_t dataLen,
                                                  int64_t timeoutMsecs) {
    return zd_Kestro_Wifi_TcpWriteData(pTcpPortInfo, pData, dataLen, timeoutMsecs);
}
// Only zero or non-zero survives the folding, so a host gets 1 or 0 and cannot read an error code
// out of this wait.
int32_t _KestroServiceAPI_KestroWifi_TcpWaitForConnected(
    tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo, int64_t msecs) {
    return asFlag(zd_Kestro_Wifi_TcpWaitForConnected(pTcpPortInfo, msecs));
}
int32_t _KestroServiceAPI_KestroWifi_TcpWaitForDisconnected(
    tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo, int64_t msecs) {
    return asFlag(zd_Kestro_Wifi_TcpWaitForDisconnected(pTcpPortInfo, msecs));
}
// This is the entry with a time limit on the reading side; the read in slot 37 has no timeout
// parameter.
int32_t _KestroServiceAPI_KestroWifi_TcpWaitForReadReady(
    tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo, int64_t msecs) {
    return asFlag(zd_Kestro_Wifi_TcpWaitForReadReady(pTcpPortInfo, msecs));
}
int32_t _KestroServiceAPI_KestroWifi_TcpReadData(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                                 uint8_t* pBuf, uint32_t bufLen) {
    // The result stays unfolded so that the host receives exactly what the Wi-Fi part returned.
    return zd_Kestro_Wifi_TcpReadData(pTcpPortInfo, pBuf, bufLen);
}
// Must not go through asFlag: a result of 512 would reach the host as 1.
int32_t _KestroServiceAPI_KestroWifi_TcpReadDataBytesAvailable(
    tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo) {
    return zd_Kestro_Wifi_TcpReadDataBytesAvailable(pTcpPortInfo);
}
// Takes the address of the host's pointer, as slot 31 does, whereas the entries between them take
// the pointer itself.
int32_t _KestroServiceAPI_KestroWifi_FreeTcpPortInfo(
    tZd_KestroWifi_TcpPortInfoTag** ppTcpPortInfo) {
    return zd_Kestro_Wifi_FreeTcpPortInfo(ppTcpPortInfo);
}
// Needs no connection record, and is the one TCP entry with a counterpart among the answers, slot
// 62.
int32_t _KestroServiceAPI_KestroWifi_TcpCloseAllConnection(void) {
    return zd_Kestro_Wifi_TcpCloseAllConnection();
}

// ---- System requests, general data, firmware, driver state (slots 41-48).

int32_t _KestroServiceAPI_KestroWifi_GetSystemModuleName(void) {
    // The name is delivered through slot 63 and released through slot 64.
    return zd_Kestro_Wifi_GetSystemModuleName();
}
// Its answer, slot 65, fills a fixed array of four bytes, so there is no matching entry to free
// anything.
int32_t _KestroServiceAPI_KestroWifi_GetSystemVersion(void) {
    return zd_Kestro_Wifi_GetSystemVersion();
}
int32_t _KestroServiceAPI_KestroWifi_GetDeviceWifiMac(void) {
    return zd_Kestro_Wifi_GetDeviceWifiMac();
}
// Has no answer slot of its own: slots 67 and 68 belong to the reading entry, slot 45.
int32_t _KestroServiceAPI_KestroWifi_SaveGeneralData(
    tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    return zd_Kestro_Wifi_SaveGeneralData(pGeneralDataInfoInfo);
}
// Unlike the requests in slots 41 to 43, this one already takes a record, and slot 67 takes a
// record of the same type again for the answer.
int32_t _KestroServiceAPI_KestroWifi_GetGeneralData(
    tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    return zd_Kestro_Wifi_GetGeneralData(pGeneralDataInfoInfo);
}
int32_t _KestroServiceAPI_KestroWifi_SetDeviceDebugOff(void) {
    return zd_Kestro_Wifi_SetDeviceDebugOff();
}
// The answer is slot 69, the last of the table, apart from the other settings answers.
int32_t _KestroServiceAPI_KestroWifi_SetDeviceUpdateFw(
    tZd_KestroWifi_DeviceUpdateFwTag* pDeviceUpdateFw) {
    return zd_Kestro_Wifi_SetDeviceUpdateFw(pDeviceUpdateFw);
}
// No slot from 49 on answers this one, so the return value is all the host gets.
int32_t _KestroServiceAPI_KestroWifi_GetDriverState(void) {
    return zd_Kestro_Wifi_GetDriverState();
}

// ---- Answers of the settings requests (slots 49-62).

int32_t _KestroServiceAPI_KestroWifi_ResponseWifiConnectionState(void) {
    // Answers without data, like this one, give their value as the return value; those with data
    // fill a parameter instead.
    return zd_Kestro_Wifi_ResponseWifiConnectionState();
}
int32_t _KestroServiceAPI_KestroWifi_ResponseSetWifiConnection(void) {
    return zd_Kestro_Wifi_ResponseSetWifiConnection();
}
int32_t _KestroServiceAPI_KestroWifi_ResponseSetWifiDisconnection(void) {
    return zd_Kestro_Wifi_ResponseSetWifiDisconnection();
}
// No size and no status is passed: the host must provide room for four bytes, and cannot tell a
// failure from the call itself.
void _KestroServiceAPI_KestroWifi_ResponseGetKestroWifiIPAddress(uint8_t ipAddr[4]) {
    zd_Kestro_Wifi_ResponseGetKestroWifiIPAddress(ipAddr);
}
int32_t _KestroServiceAPI_KestroWifi_ResponseSetWifiApDefaultInfo(void) {
    return zd_Kestro_Wifi_ResponseSetWifiApDefaultInfo();
}
void _KestroServiceAPI_KestroWifi_ResponseGetWifiApDefaultInfo(
    tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo(pWifiApInfo);
}
// Data handed out by the library goes back through the library, because a host may be linked with
// another C runtime whose free() does not know the block. The same holds for slots 58, 60, 64 and
// 68.
void _KestroServiceAPI_KestroWifi_FreeWifiApDefaultInfoData(
    tZd_KestroWifi_WifiApInfoTag* pWifiApInfo) {
    zd_Kestro_Wifi_FreeWifiApDefaultInfoData(pWifiApInfo);
}
int32_t _KestroServiceAPI_KestroWifi_ResponseSetWifiApRuntimeConnectionInfo(void) {
    return zd_Kestro_Wifi_ResponseSetWifiApRuntimeConnectionInfo();
}
void _KestroServiceAPI_KestroWifi_ResponseGetWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* pWifiApSSIDInfo) {
    zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID(pWifiApSSIDInfo);
}
void _KestroServiceAPI_KestroWifi_FreeWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* pWifiApSSIDInfo) {
    zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID(pWifiApSSIDInfo);
}
// Pair each use with slot 60, which takes the same list type.
void _KestroServiceAPI_KestroWifi_ResponseReportScanWifiAPSSIDList(
    tZd_KestroWifi_ScanWifiApSSIDListTag* pScanWifiApSSIDList) {
    zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList(pScanWifiApSSIDList);
}
void _KestroServiceAPI_KestroWifi_FreeScanWifiAPSSIDList(
    tZd_KestroWifi_ScanWifiApSSIDListTag* pScanWifiApSSIDList) {
    zd_Kestro_Wifi_FreeScanWifiAPSSIDList(pScanWifiApSSIDList);
}
int32_t _KestroServiceAPI_KestroWifi_ResponseSetDefaultTargetDeviceIP(void) {
    return zd_Kestro_Wifi_ResponseSetDefaultTargetDeviceIP();
}
int32_t _KestroServiceAPI_KestroWifi_ResponseTcpCloseAllConnection(void) {
    return zd_Kestro_Wifi_ResponseTcpCloseAllConnection();
}

// ---- Answers of the system requests (slots 63-69).

void _KestroServiceAPI_KestroWifi_ResponseGetSystemModuleName(
    tZd_KestroWifi_SystemMoudleNameTag* pstSystemModuleName) {
    // The type's name is spelled Moudle while the function's is spelled Module; both spellings are
    // part of the interface, so keep them as they are.
    zd_Kestro_Wifi_ResponseGetSystemModuleName(pstSystemModuleName);
}
void _KestroServiceAPI_KestroWifi_FreeSystemModuleName(
    tZd_KestroWifi_SystemMoudleNameTag* pstSystemModuleName) {
    zd_Kestro_Wifi_FreeSystemModuleName(pstSystemModuleName);
}
void _KestroServiceAPI_KestroWifi_ResponseGetSystemVersion(uint8_t version[4]) {
    zd_Kestro_Wifi_ResponseGetSystemVersion(version);
}
// Six bytes must be available here, against four for the IP address and the version; the array
// bound in the signature is not checked.
void _KestroServiceAPI_KestroWifi_ResponseGetDeviceWifiMac(uint8_t wifiMacAddress[6]) {
    zd_Kestro_Wifi_ResponseGetDeviceWifiMac(wifiMacAddress);
}
// The only answer that both fills a record and returns a result, so the host can check the result
// before it reads the record.
int32_t _KestroServiceAPI_KestroWifi_ResponseGetGeneralData(
    tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    return zd_Kestro_Wifi_ResponseGetGeneralData(pGeneralDataInfoInfo);
}
void _KestroServiceAPI_KestroWifi_FreeGetGeneralData(
    tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo) {
    zd_Kestro_Wifi_FreeGetGeneralData(pGeneralDataInfoInfo);
}
int32_t _KestroServiceAPI_KestroWifi_ResponseSetDeviceUpdateFw(void) {
    return zd_Kestro_Wifi_ResponseSetDeviceUpdateFw();
}

}  // extern "C"

namespace {

// The table itself, in slot order. It lives as long as the library is loaded.
tZd_KestroServiceFunc _gp_KestroServiceAPI[] = {
    entry(_KestroServiceAPI_GetLibStVersion),  // 0
    entry(_KestroServiceAPI_init),
    entry(_KestroServiceAPI_getDeviceModel),
    entry(_KestroServiceAPI_License_GetDeviceInfo),
    entry(zd_KestroServiceAPI_Reserved),  // 4
    entry(zd_KestroServiceAPI_Reserved),
    entry(zd_KestroServiceAPI_Reserved),
    entry(zd_KestroServiceAPI_Reserved),
    entry(_KestroServiceAPI_License_GetDeviceInfoFromPath),  // 8
    entry(zd_KestroServiceAPI_Reserved),
    entry(zd_KestroServiceAPI_Reserved),
    entry(zd_KestroServiceAPI_Reserved),
    entry(zd_KestroServiceAPI_Reserved),
    entry(_KestroServiceAPI_Kestro_SetLedOn),  // 13
    entry(_KestroServiceAPI_Kestro_SetLedOff),
    entry(_KestroServiceAPI_Kestro_SetLedFlash),
    entry(_KestroServiceAPI_Kestro_SetLedGradientFlash),
    entry(_KestroServiceAPI_Kestro_SetLedCycleFlash),
    entry(_KestroServiceAPI_Kestro_ReportConnectState),
    entry(_KestroServiceAPI_Kestro_GetPluginKestroDeviceModel),
    entry(_KestroServiceAPI_KestroWifi_IsKestroWifiDevice),  // 20
    entry(_KestroServiceAPI_KestroWifi_GetWifiConnectionState),
    entry(_KestroServiceAPI_KestroWifi_SetWifiConnection),
    entry(_KestroServiceAPI_KestroWifi_SetWifiDisconnection),
    entry(_KestroServiceAPI_KestroWifi_GetKestroWifiIPAddress),
    entry(_KestroServiceAPI_KestroWifi_SetWifiApDefaultInfo),
    entry(_KestroServiceAPI_KestroWifi_GetWifiApDefaultInfo),
    entry(_KestroServiceAPI_KestroWifi_SetWifiApRuntimeConnectionInfo),
    entry(_KestroServiceAPI_KestroWifi_GetWifiApCurrentConnectionSSID),
    entry(_KestroServiceAPI_KestroWifi_ReportScanWifiApSSIDList),
    entry(_KestroServiceAPI_KestroWifi_SetDefaultTargetDeviceIP),  // 30
    entry(_KestroServiceAPI_KestroWifi_TcpOpenConnection),
    entry(_KestroServiceAPI_KestroWifi_TcpCloseConnection),
    entry(_KestroServiceAPI_KestroWifi_TcpWriteData),
    entry(_KestroServiceAPI_KestroWifi_TcpWaitForConnected),
    entry(_KestroServiceAPI_KestroWifi_TcpWaitForDisconnected),
    entry(_KestroServiceAPI_KestroWifi_TcpWaitForReadReady),
    entry(_KestroServiceAPI_KestroWifi_TcpReadData),
    entry(_KestroServiceAPI_KestroWifi_TcpReadDataBytesAvailable),
    entry(_KestroServiceAPI_KestroWifi_FreeTcpPortInfo),
    entry(_KestroServiceAPI_KestroWifi_TcpCloseAllConnection),  // 40
    entry(_KestroServiceAPI_KestroWifi_GetSystemModuleName),
    entry(_KestroServiceAPI_KestroWifi_GetSystemVersion),
    entry(_KestroServiceAPI_KestroWifi_GetDeviceWifiMac),
    entry(_KestroServiceAPI_KestroWifi_SaveGeneralData),
    entry(_KestroServiceAPI_KestroWifi_GetGeneralData),
    entry(_KestroServiceAPI_KestroWifi_SetDeviceDebugOff),
    entry(_KestroServiceAPI_KestroWifi_SetDeviceUpdateFw),
    entry(_KestroServiceAPI_KestroWifi_GetDriverState),
    entry(_KestroServiceAPI_KestroWifi_ResponseWifiConnectionState),
    entry(_KestroServiceAPI_KestroWifi_ResponseSetWifiConnection),  // 50
    entry(_KestroServiceAPI_KestroWifi_ResponseSetWifiDisconnection),
    entry(_KestroServiceAPI_KestroWifi_ResponseGetKestroWifiIPAddress),
    entry(_KestroServiceAPI_KestroWifi_ResponseSetWifiApDefaultInfo),
    entry(_KestroServiceAPI_KestroWifi_ResponseGetWifiApDefaultInfo),
    entry(_KestroServiceAPI_KestroWifi_FreeWifiApDefaultInfoData),
    entry(_KestroServiceAPI_KestroWifi_ResponseSetWifiApRuntimeConnectionInfo),
    entry(_KestroServiceAPI_KestroWifi_ResponseGetWifiApCurrentConnectionSSID),
    entry(_KestroServiceAPI_KestroWifi_FreeWifiApCurrentConnectionSSID),
    entry(_KestroServiceAPI_KestroWifi_ResponseReportScanWifiAPSSIDList),
    entry(_KestroServiceAPI_KestroWifi_FreeScanWifiAPSSIDList),  // 60
    entry(_KestroServiceAPI_KestroWifi_ResponseSetDefaultTargetDeviceIP),
    entry(_KestroServiceAPI_KestroWifi_ResponseTcpCloseAllConnection),
    entry(_KestroServiceAPI_KestroWifi_ResponseGetSystemModuleName),
    entry(_KestroServiceAPI_KestroWifi_FreeSystemModuleName),
    entry(_KestroServiceAPI_KestroWifi_ResponseGetSystemVersion),
    entry(_KestroServiceAPI_KestroWifi_ResponseGetDeviceWifiMac),
    entry(_KestroServiceAPI_KestroWifi_ResponseGetGeneralData),
    entry(_KestroServiceAPI_KestroWifi_FreeGetGeneralData),
    entry(_KestroServiceAPI_KestroWifi_ResponseSetDeviceUpdateFw),  // 69
};

// Catches a line that is missing or added, but not two that are swapped, as all elements have the
// same type. Removing slot 20, for instance, gives 69 and fails the build, while exchanging 20 and
// 21 goes unnoticed; the order rests on the numbers beside the entries.
static_assert(sizeof _gp_KestroServiceAPI / sizeof _gp_KestroServiceAPI[0] ==
              ZD_KESTRO_SERVICE_API_ENTRIES);
// The table size that entry 0 reports and hosts check: 280 bytes on the 32-bit Windows build,
// 560 on the 64-bit builds.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof _gp_KestroServiceAPI == 280);
#else
// 70 entries of 8 bytes make 560. The first condition lets the check pass where pointers are not 8
// bytes wide, as on a 32-bit build other than Windows.
static_assert(sizeof(void*) != 8 || sizeof _gp_KestroServiceAPI == 560);
#endif

}  // namespace

// Gives out the address of the static array itself, so each call returns the same pointer and the
// host must not free it. The array is not const: a write through the pointer changes the table for
// every user in the process. No init is needed first, as entry 1 is itself reached through this
// table.
tZd_KestroServiceFunc* KestroServiceAPI_FuncGet(void) {
    return _gp_KestroServiceAPI;
}
