// The forwarders of CKestroLibApi: each calls one entry of the service table, typed as the
// library declares the function behind it.
#include "core/kestro_lib_api.h"

namespace {

// Entries that take their record through a pointer to non-const data, while the library's own
// function behind them takes it const: they are called through the entry's type, as calling a
// function through a pointer of another type is undefined.
using ApInfoEntry = int32_t (*)(tZd_KestroWifi_WifiApInfoTag*);
using GeneralDataEntry = int32_t (*)(tZd_KestroWifi_GeneralDataInfoTag*);

// Slots of the table beyond those its header names.
enum Slot : unsigned {
    // The first eight names take their numbers from the table's header. The enum is unscoped with
    // an unsigned base, so a name converts by itself to the slot parameter of _forward and
    // _forwardVoid.
    kSetLedOn = ZD_KESTRO_SLOT_SET_LED_ON,
    kSetLedOff = ZD_KESTRO_SLOT_SET_LED_OFF,
    kSetLedFlash = ZD_KESTRO_SLOT_SET_LED_FLASH,
    kSetLedGradientFlash = ZD_KESTRO_SLOT_SET_LED_GRADIENT_FLASH,
    kSetLedCycleFlash = ZD_KESTRO_SLOT_SET_LED_CYCLE_FLASH,
    kReportConnectState = ZD_KESTRO_SLOT_REPORT_CONNECT_STATE,
    kGetPluginKestroDeviceModel = ZD_KESTRO_SLOT_GET_PLUGIN_KESTRO_DEVICE_MODEL,
    kIsKestroWifiDevice = ZD_KESTRO_SLOT_IS_KESTRO_WIFI_DEVICE,
    // From here the numbers are written out. Each is an index into m_table and must match the
    // library's table layout: _acceptTable compares version and size but not the order of entries,
    // so a wrong number would call another function through the wrong type.
    kGetWifiConnectionState = 21,
    kSetWifiConnection = 22,
    kSetWifiDisconnection = 23,
    kGetKestroWifiIPAddress = 24,
    kSetWifiApDefaultInfo = 25,
    kGetWifiApDefaultInfo = 26,
    kSetWifiApRuntimeConnectionInfo = 27,
    kGetWifiApCurrentConnectionSSID = 28,
    kReportScanWifiApSSIDList = 29,
    kSetDefaultTargetDeviceIP = 30,
    kTcpOpenConnection = 31,
    kTcpCloseConnection = 32,
    kTcpWriteData = 33,
    kTcpWaitForConnected = 34,
    kTcpWaitForDisconnected = 35,
    kTcpWaitForReadReady = 36,
    kTcpReadData = 37,
    kTcpReadDataBytesAvailable = 38,
    kFreeTcpPortInfo = 39,
    kTcpCloseAllConnection = 40,
    kGetSystemModuleName = 41,
    kGetSystemVersion = 42,
    kGetDeviceWifiMac = 43,
    kSaveGeneralData = 44,
    kGetGeneralData = 45,
    kSetDeviceDebugOff = 46,
    // Slot 47 has no name here, so the explicit number matters: without it this name would become
    // 47 and reach the wrong entry.
    kGetDriverState = 48,
    kResponseWifiConnectionState = 49,
    kResponseSetWifiConnection = 50,
    kResponseSetWifiDisconnection = 51,
    kResponseGetKestroWifiIPAddress = 52,
    kResponseSetWifiApDefaultInfo = 53,
    kResponseGetWifiApDefaultInfo = 54,
    kFreeWifiApDefaultInfoData = 55,
    kResponseSetWifiApRuntimeConnectionInfo = 56,
    kResponseGetWifiApCurrentConnectionSSID = 57,
    kFreeWifiApCurrentConnectionSSID = 58,
    kResponseReportScanWifiAPSSIDList = 59,
    kFreeScanWifiAPSSIDList = 60,
    kResponseSetDefaultTargetDeviceIP = 61,
    kResponseTcpCloseAllConnection = 62,
    kResponseGetSystemModuleName = 63,
    kFreeSystemModuleName = 64,
    kResponseGetSystemVersion = 65,
    kResponseGetDeviceWifiMac = 66,
    kResponseGetGeneralData = 67,
    kFreeGetGeneralData = 68,
};

// Its type matters as well as its value: _forward deduces its result type from the failure
// argument, here int32_t.
constexpr int32_t kFailed = -1;

}  // namespace

int32_t CKestroLibApi::kestro_SetLedOn(uint32_t ledMask, uint32_t value) {
    // Only the function type is named; the result type comes from kFailed and the argument types
    // from the values passed. _forward looks the entry up in the table and calls it, or returns -1
    // without an accepted table.
    return _forward<tZd_KestroService_SetLedOn>(kSetLedOn, kFailed, ledMask, value);
}

int32_t CKestroLibApi::kestro_SetLedOff(uint32_t ledMask) {
    return _forward<tZd_KestroService_SetLedOff>(kSetLedOff, kFailed, ledMask);
}

int32_t CKestroLibApi::kestro_SetLedFlash(uint32_t ledMask, uint32_t value, uint32_t period) {
    return _forward<tZd_KestroService_SetLedFlash>(kSetLedFlash, kFailed, ledMask, value, period);
}

int32_t CKestroLibApi::kestro_SetLedGradientFlash(uint32_t ledMask, uint32_t value,
                                                  uint32_t period) {
    // Shares the function type of the plain flash, as both take mask, value and period. Only the
    // slot tells the two apart, so a mix-up would compile.
    return _forward<tZd_KestroService_SetLedFlash>(kSetLedGradientFlash, kFailed, ledMask, value,
                                                   period);
}

int32_t CKestroLibApi::kestro_SetLedCycleFlash(uint32_t mode, uint32_t count, uint32_t intervalMs) {
    return _forward<tZd_KestroService_SetLedCycleFlash>(kSetLedCycleFlash, kFailed, mode, count,
                                                        intervalMs);
}

int32_t CKestroLibApi::kestro_ReportConnectState(uint8_t isConnected) {
    return _forward<tZd_KestroService_ReportConnectState>(kReportConnectState, kFailed,
                                                          isConnected);
}

int32_t CKestroLibApi::kestro_GetPluginKestroDeviceModel() {
    // The failure here is 0 and not -1, matching the value m_deviceModel has when no model could
    // be read.
    return _forward<tZd_KestroService_GetInt>(kGetPluginKestroDeviceModel, 0);
}

int32_t CKestroLibApi::kestroWifi_IsKestroWifiDevice() {
    // init() tests this result against 0, so the failure must be 0: with -1, a program without a
    // library would take itself to run from a Wi-Fi dongle.
    return _forward<tZd_KestroService_GetInt>(kIsKestroWifiDevice, 0);
}

int32_t CKestroLibApi::kestroWifi_GetWifiConnectionState() {
    // The declared function supplies only its type. decltype does not evaluate its operand, so the
    // call still goes through the table, and a changed declaration changes the type used here at
    // compile time.
    return _forward<decltype(&zd_Kestro_Wifi_GetWifiConnectionState)>(kGetWifiConnectionState,
                                                                      kFailed);
}

int32_t CKestroLibApi::kestroWifi_SetWifiConnection() {
    return _forward<decltype(&zd_Kestro_Wifi_SetWifiConnection)>(kSetWifiConnection, kFailed);
}

int32_t CKestroLibApi::kestroWifi_SetWifiDisconnection() {
    return _forward<decltype(&zd_Kestro_Wifi_SetWifiDisconnection)>(kSetWifiDisconnection, kFailed);
}

int32_t CKestroLibApi::kestroWifi_GetKestroWifiIPAddress() {
    // This request has no output parameter. The address is read with
    // kestroWifi_ResponseGetKestroWifiIPAddress, which takes the buffer.
    return _forward<decltype(&zd_Kestro_Wifi_GetKestroWifiIPAddress)>(kGetKestroWifiIPAddress,
                                                                      kFailed);
}

int32_t CKestroLibApi::kestroWifi_SetWifiApDefaultInfo(tZd_KestroWifi_WifiApInfoTag* info) {
    // The default and the runtime setter share ApInfoEntry and the record type, so the slot alone,
    // 25 or 27, decides which of them is called.
    return _forward<ApInfoEntry>(kSetWifiApDefaultInfo, kFailed, info);
}

int32_t CKestroLibApi::kestroWifi_GetWifiApDefaultInfo() {
    return _forward<decltype(&zd_Kestro_Wifi_GetWifiApDefaultInfo)>(kGetWifiApDefaultInfo, kFailed);
}

int32_t CKestroLibApi::kestroWifi_SetWifiApRuntimeConnectionInfo(
    tZd_KestroWifi_WifiApInfoTag* info) {
    return _forward<ApInfoEntry>(kSetWifiApRuntimeConnectionInfo, kFailed, info);
}

int32_t CKestroLibApi::kestroWifi_GetWifiApCurrentConnectionSSID() {
    return _forward<decltype(&zd_Kestro_Wifi_GetWifiApCurrentConnectionSSID)>(
        kGetWifiApCurrentConnectionSSID, kFailed);
}

int32_t CKestroLibApi::kestroWifi_ReportScanWifiApSSIDList() {
    return _forward<decltype(&zd_Kestro_Wifi_ReportScanWifiApSSIDList)>(kReportScanWifiApSSIDList,
                                                                        kFailed);
}

int32_t CKestroLibApi::kestroWifi_SetDefaultTargetDeviceIP(uint8_t* ipAddr) {
    // The address goes on as a bare pointer without a length, so the caller must supply as many
    // bytes as the library reads.
    return _forward<decltype(&zd_Kestro_Wifi_SetDefaultTargetDeviceIP)>(kSetDefaultTargetDeviceIP,
                                                                        kFailed, ipAddr);
}

int32_t CKestroLibApi::kestroWifi_TcpOpenConnection(tZd_KestroWifi_TcpPortInfoTag** port,
                                                    uint32_t serverPort, uint32_t isClient,
                                                    int64_t msecs) {
    // The address of the caller's pointer is passed, which lets the entry set it. Without an
    // accepted table it is left as it was, so a caller that starts from null still has null after
    // the -1.
    return _forward<decltype(&zd_Kestro_Wifi_TcpOpenConnection)>(kTcpOpenConnection, kFailed, port,
                                                                 serverPort, isClient, msecs);
}

int32_t CKestroLibApi::kestroWifi_TcpCloseConnection(tZd_KestroWifi_TcpPortInfoTag* port) {
    // The port is passed by value, so the caller's variable still holds the pointer afterwards;
    // kestroWifi_FreeTcpPortInfo is the call that takes its address.
    return _forward<decltype(&zd_Kestro_Wifi_TcpCloseConnection)>(kTcpCloseConnection, kFailed,
                                                                  port);
}

int32_t CKestroLibApi::kestroWifi_TcpWriteData(tZd_KestroWifi_TcpPortInfoTag* port, uint8_t* data,
                                               uint32_t length, int64_t msecs) {
    // The length is not checked here: data must hold at least that many bytes.
    return _forward<decltype(&zd_Kestro_Wifi_TcpWriteData)>(kTcpWriteData, kFailed, port, data,
                                                            length, msecs);
}

int32_t CKestroLibApi::kestroWifi_TcpWaitForConnected(tZd_KestroWifi_TcpPortInfoTag* port,
                                                      int64_t msecs) {
    // The failure is 0, so a caller that tests for nonzero does not take a missing table for a
    // connection. It also comes back at once whatever msecs is, so a loop that retries on 0 gets
    // no pause from this call.
    return _forward<decltype(&zd_Kestro_Wifi_TcpWaitForConnected)>(kTcpWaitForConnected, 0, port,
                                                                   msecs);
}

int32_t CKestroLibApi::kestroWifi_TcpWaitForDisconnected(tZd_KestroWifi_TcpPortInfoTag* port,
                                                         int64_t msecs) {
    // Fails with 0 like the other two waits, so a missing table looks the same in all three.
    return _forward<decltype(&zd_Kestro_Wifi_TcpWaitForDisconnected)>(kTcpWaitForDisconnected, 0,
                                                                      port, msecs);
}

int32_t CKestroLibApi::kestroWifi_TcpWaitForReadReady(tZd_KestroWifi_TcpPortInfoTag* port,
                                                      int64_t msecs) {
    return _forward<decltype(&zd_Kestro_Wifi_TcpWaitForReadReady)>(kTcpWaitForReadReady, 0, port,
                                                                   msecs);
}

int32_t CKestroLibApi::kestroWifi_TcpReadData(tZd_KestroWifi_TcpPortInfoTag* port, uint8_t* buffer,
                                              uint32_t length) {
    // Here -1 keeps a missing table apart from a read of 0 bytes. The buffer must have room for
    // length bytes.
    return _forward<decltype(&zd_Kestro_Wifi_TcpReadData)>(kTcpReadData, kFailed, port, buffer,
                                                           length);
}

int32_t CKestroLibApi::kestroWifi_TcpReadDataBytesAvailable(tZd_KestroWifi_TcpPortInfoTag* port) {
    // Test the result for a negative value before using it as the length of a read: -1 turned into
    // uint32_t is 4294967295.
    return _forward<decltype(&zd_Kestro_Wifi_TcpReadDataBytesAvailable)>(kTcpReadDataBytesAvailable,
                                                                         kFailed, port);
}

int32_t CKestroLibApi::kestroWifi_FreeTcpPortInfo(tZd_KestroWifi_TcpPortInfoTag** port) {
    // Takes the address of the caller's pointer, as opening does, so the entry is able to change
    // that pointer. Without an accepted table the pointer stays unchanged.
    return _forward<decltype(&zd_Kestro_Wifi_FreeTcpPortInfo)>(kFreeTcpPortInfo, kFailed, port);
}

int32_t CKestroLibApi::kestroWifi_TcpCloseAllConnection() {
    return _forward<decltype(&zd_Kestro_Wifi_TcpCloseAllConnection)>(kTcpCloseAllConnection,
                                                                     kFailed);
}

int32_t CKestroLibApi::kestroWifi_GetSystemModuleName() {
    return _forward<decltype(&zd_Kestro_Wifi_GetSystemModuleName)>(kGetSystemModuleName, kFailed);
}

int32_t CKestroLibApi::kestroWifi_GetSystemVersion() {
    return _forward<decltype(&zd_Kestro_Wifi_GetSystemVersion)>(kGetSystemVersion, kFailed);
}

int32_t CKestroLibApi::kestroWifi_GetDeviceWifiMac() {
    return _forward<decltype(&zd_Kestro_Wifi_GetDeviceWifiMac)>(kGetDeviceWifiMac, kFailed);
}

int32_t CKestroLibApi::kestroWifi_SaveGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info) {
    // Saving and getting share GeneralDataEntry, so the compiler cannot notice swapped slots; 44
    // saves and 45 gets.
    return _forward<GeneralDataEntry>(kSaveGeneralData, kFailed, info);
}

int32_t CKestroLibApi::kestroWifi_GetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info) {
    // This request takes a record, unlike kestroWifi_GetSystemVersion or
    // kestroWifi_GetDeviceWifiMac, which take nothing.
    return _forward<GeneralDataEntry>(kGetGeneralData, kFailed, info);
}

int32_t CKestroLibApi::kestroWifi_SetDeviceDebugOff() {
    return _forward<decltype(&zd_Kestro_Wifi_SetDeviceDebugOff)>(kSetDeviceDebugOff, kFailed);
}

bool CKestroLibApi::kestroWifi_GetDriverState() {
    // The failure must be 0 here: -1 would pass the comparison and report a driver without any
    // library loaded.
    return _forward<decltype(&zd_Kestro_Wifi_GetDriverState)>(kGetDriverState, 0) != 0;
}

int32_t CKestroLibApi::kestroWifi_ResponseWifiConnectionState() {
    // The braces make the failure an int32_t, from which _forward deduces its result type; the
    // bare constant would bring its own type. Without a table the state is reported as unknown
    // rather than as a definite one.
    return _forward<decltype(&zd_Kestro_Wifi_ResponseWifiConnectionState)>(
        kResponseWifiConnectionState, int32_t{ZD_KESTRO_WIFI_CONNECTION_UNKNOWN});
}

int32_t CKestroLibApi::kestroWifi_ResponseSetWifiConnection() {
    // The Response calls that report the outcome of a set request fail with the library's own
    // result constant and not with kFailed, so callers can compare against one set of values.
    return _forward<decltype(&zd_Kestro_Wifi_ResponseSetWifiConnection)>(
        kResponseSetWifiConnection, int32_t{ZD_KESTRO_WIFI_RESULT_FAILED});
}

int32_t CKestroLibApi::kestroWifi_ResponseSetWifiDisconnection() {
    return _forward<decltype(&zd_Kestro_Wifi_ResponseSetWifiDisconnection)>(
        kResponseSetWifiDisconnection, int32_t{ZD_KESTRO_WIFI_RESULT_FAILED});
}

void CKestroLibApi::kestroWifi_ResponseGetKestroWifiIPAddress(uint8_t* ipAddr) {
    // _forwardVoid does nothing without an accepted table and gives no sign of it. The buffer then
    // keeps its old content, so the caller should clear it beforehand to recognise that case.
    _forwardVoid<decltype(&zd_Kestro_Wifi_ResponseGetKestroWifiIPAddress)>(
        kResponseGetKestroWifiIPAddress, ipAddr);
}

int32_t CKestroLibApi::kestroWifi_ResponseSetWifiApDefaultInfo() {
    return _forward<decltype(&zd_Kestro_Wifi_ResponseSetWifiApDefaultInfo)>(
        kResponseSetWifiApDefaultInfo, int32_t{ZD_KESTRO_WIFI_RESULT_FAILED});
}

void CKestroLibApi::kestroWifi_ResponseGetWifiApDefaultInfo(tZd_KestroWifi_WifiApInfoTag* info) {
    // The record is left untouched without an accepted table, so it should be initialised before
    // the call.
    _forwardVoid<decltype(&zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo)>(
        kResponseGetWifiApDefaultInfo, info);
}

void CKestroLibApi::kestroWifi_FreeWifiApDefaultInfoData(tZd_KestroWifi_WifiApInfoTag* info) {
    // Takes the record type that kestroWifi_ResponseGetWifiApDefaultInfo fills. Without a table
    // both calls do nothing, so the pair stays balanced.
    _forwardVoid<decltype(&zd_Kestro_Wifi_FreeWifiApDefaultInfoData)>(kFreeWifiApDefaultInfoData,
                                                                      info);
}

int32_t CKestroLibApi::kestroWifi_ResponseSetWifiApRuntimeConnectionInfo() {
    return _forward<decltype(&zd_Kestro_Wifi_ResponseSetWifiApRuntimeConnectionInfo)>(
        kResponseSetWifiApRuntimeConnectionInfo, int32_t{ZD_KESTRO_WIFI_RESULT_FAILED});
}

void CKestroLibApi::kestroWifi_ResponseGetWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* info) {
    // Uses its own record type, not the one of the default access point, so it needs its own free
    // call, kestroWifi_FreeWifiApCurrentConnectionSSID.
    _forwardVoid<decltype(&zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID)>(
        kResponseGetWifiApCurrentConnectionSSID, info);
}

void CKestroLibApi::kestroWifi_FreeWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* info) {
    _forwardVoid<decltype(&zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID)>(
        kFreeWifiApCurrentConnectionSSID, info);
}

void CKestroLibApi::kestroWifi_ResponseReportScanWifiAPSSIDList(
    tZd_KestroWifi_ScanWifiApSSIDListTag* list) {
    // An empty list from the caller stays empty without an accepted table, which then looks like a
    // scan that found nothing.
    _forwardVoid<decltype(&zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList)>(
        kResponseReportScanWifiAPSSIDList, list);
}

void CKestroLibApi::kestroWifi_FreeScanWifiAPSSIDList(tZd_KestroWifi_ScanWifiApSSIDListTag* list) {
    // Belongs to lists filled by kestroWifi_ResponseReportScanWifiAPSSIDList; the list pointer
    // itself is passed by value and keeps its value in the caller.
    _forwardVoid<decltype(&zd_Kestro_Wifi_FreeScanWifiAPSSIDList)>(kFreeScanWifiAPSSIDList, list);
}

int32_t CKestroLibApi::kestroWifi_ResponseSetDefaultTargetDeviceIP() {
    return _forward<decltype(&zd_Kestro_Wifi_ResponseSetDefaultTargetDeviceIP)>(
        kResponseSetDefaultTargetDeviceIP, int32_t{ZD_KESTRO_WIFI_RESULT_FAILED});
}

int32_t CKestroLibApi::kestroWifi_ResponseTcpCloseAllConnection() {
    // The matching request fails with kFailed, this call with the library's result constant, so
    // test each against its own constant.
    return _forward<decltype(&zd_Kestro_Wifi_ResponseTcpCloseAllConnection)>(
        kResponseTcpCloseAllConnection, int32_t{ZD_KESTRO_WIFI_RESULT_FAILED});
}

void CKestroLibApi::kestroWifi_ResponseGetSystemModuleName(
    tZd_KestroWifi_SystemMoudleNameTag* name) {
    // Fills a record that has a free call of its own, unlike the version and the MAC address,
    // which go into plain byte buffers.
    _forwardVoid<decltype(&zd_Kestro_Wifi_ResponseGetSystemModuleName)>(
        kResponseGetSystemModuleName, name);
}

void CKestroLibApi::kestroWifi_FreeSystemModuleName(tZd_KestroWifi_SystemMoudleNameTag* name) {
    _forwardVoid<decltype(&zd_Kestro_Wifi_FreeSystemModuleName)>(kFreeSystemModuleName, name);
}

void CKestroLibApi::kestroWifi_ResponseGetSystemVersion(uint8_t* version) {
    // No size is passed, so the buffer must be large enough for the longest version the library
    // writes.
    _forwardVoid<decltype(&zd_Kestro_Wifi_ResponseGetSystemVersion)>(kResponseGetSystemVersion,
                                                                     version);
}

void CKestroLibApi::kestroWifi_ResponseGetDeviceWifiMac(uint8_t* mac) {
    // As with the version, the caller owns the bytes and there is no free call to make afterwards.
    _forwardVoid<decltype(&zd_Kestro_Wifi_ResponseGetDeviceWifiMac)>(kResponseGetDeviceWifiMac,
                                                                     mac);
}

int32_t CKestroLibApi::kestroWifi_ResponseGetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info) {
    // The only ResponseGet call here that returns a status, so a caller can tell a missing table
    // by -1 instead of by an untouched record. The declared type fits the parameter as it is, so
    // GeneralDataEntry is not needed.
    return _forward<decltype(&zd_Kestro_Wifi_ResponseGetGeneralData)>(kResponseGetGeneralData,
                                                                      kFailed, info);
}

void CKestroLibApi::kestroWifi_FreeGetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info) {
    // Shares its record type with saving and getting, but belongs after
    // kestroWifi_ResponseGetGeneralData, the call that delivers the data.
    _forwardVoid<decltype(&zd_Kestro_Wifi_FreeGetGeneralData)>(kFreeGetGeneralData, info);
}
