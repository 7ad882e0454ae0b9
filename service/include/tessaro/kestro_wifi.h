// The Wi-Fi side of the service library: the device model, the link to the dongle's 2048-byte
// HID interface, the settings, system, general-data and firmware requests, and the TCP tunnel.
//
// Every request follows one pattern: the entry checks and copies its arguments, queues a
// message and returns at once; the writer thread sends it; the reader thread stores the answer
// and calls the Wi-Fi callback with the request's response code; the host then reads the answer
// with the matching Response entry. A request that fails before it reaches the dongle still
// gives its response code, with the failed or cleared value in place of the answer.
//
// The Wi-Fi entries (everything below zd_Kestro_Wifi_IsKestroWifiDevice) exist only after
// zd_Kestro_Wifi_Init returned 0 for a Wi-Fi dongle.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "tessaro/error_codes.h"
#include "tessaro/export.h"

#ifdef __cplusplus
extern "C" {
#endif

struct DeviceInfo;  // the identity library's device-information record (vornik/device_info.h)

// ---- Device model, modes and codes ----

typedef enum tZd_KestroDeviceModel {
    ZD_KESTRO_MODEL_HDD = 0,     // no dongle behind the host's folder
    ZD_KESTRO_MODEL_USB = 1,     // another USB disk
    ZD_KESTRO_MODEL_KESTRO = 2,  // plain dongle (no Wi-Fi)
    ZD_KESTRO_MODEL_WW = 3,      // Wi-Fi dongles with a storage volume: 3 to 6
    ZD_KESTRO_MODEL_EMEA = 4,
    ZD_KESTRO_MODEL_LA = 5,
    ZD_KESTRO_MODEL_RESERVED = 6,     // never assigned
    ZD_KESTRO_MODEL_KESTRO_ONE = 7,   // mode 1
    ZD_KESTRO_MODEL_TOLLBAY = 8,      // mode 2
    ZD_KESTRO_MODEL_LINUX_KESTRO = 9  // mode 3
} tZd_KestroDeviceModel;

// The mode the host passes at initialisation.
typedef enum tZd_KestroZraModeType {
    ZD_KESTRO_MODE_NORMAL = 0,  // find the dongle behind the given path or the host's folder
    ZD_KESTRO_MODE_KESTRO_ONE = 1,
    ZD_KESTRO_MODE_TOLLBAY = 2,
    ZD_KESTRO_MODE_LINUX_KESTRO = 3
} tZd_KestroZraModeType;

// Codes given to the Wi-Fi callback, one per request kind.
typedef enum tZd_KestroWifiResponseCode {
    ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE = 1,
    ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_CONNECTION = 2,
    ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_DISCONNECTION = 3,
    ZD_KESTRO_WIFI_RESPONSE_GET_IP_ADDRESS = 4,
    ZD_KESTRO_WIFI_RESPONSE_SET_AP_DEFAULT_INFO = 5,
    ZD_KESTRO_WIFI_RESPONSE_GET_AP_DEFAULT_INFO = 6,
    ZD_KESTRO_WIFI_RESPONSE_SET_AP_RUNTIME_INFO = 7,
    ZD_KESTRO_WIFI_RESPONSE_GET_CURRENT_SSID = 8,
    ZD_KESTRO_WIFI_RESPONSE_SCAN_LIST = 9,
    ZD_KESTRO_WIFI_RESPONSE_SET_TARGET_DEVICE_IP = 10,
    ZD_KESTRO_WIFI_RESPONSE_TCP_CLOSE_ALL = 11,
    ZD_KESTRO_WIFI_RESPONSE_MODULE_NAME = 12,
    ZD_KESTRO_WIFI_RESPONSE_SYSTEM_VERSION = 13,
    ZD_KESTRO_WIFI_RESPONSE_WIFI_MAC = 14,
    ZD_KESTRO_WIFI_RESPONSE_SAVE_GENERAL_DATA = 15,
    ZD_KESTRO_WIFI_RESPONSE_GET_GENERAL_DATA = 16,
    ZD_KESTRO_WIFI_RESPONSE_UPDATE_FW_STATE = 17
} tZd_KestroWifiResponseCode;

// Result state of a request that sets something in the dongle.
typedef enum tZd_KestroWifiResultState {
    ZD_KESTRO_WIFI_RESULT_DONE = 0,
    ZD_KESTRO_WIFI_RESULT_SENT = 1,  // waiting for the answer
    ZD_KESTRO_WIFI_RESULT_FAILED = 2,
    ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED = 3
} tZd_KestroWifiResultState;

// The dongle's connection to its network.
typedef enum tZd_KestroWifiConnectionState {
    ZD_KESTRO_WIFI_DISCONNECTED = 0,
    ZD_KESTRO_WIFI_CONNECTED = 1,
    ZD_KESTRO_WIFI_CONNECTING = 2,
    ZD_KESTRO_WIFI_CONNECTION_UNKNOWN = 255
} tZd_KestroWifiConnectionState;

// Progress of a firmware transfer.
typedef enum tZd_KestroWifiUpdateFwState {
    ZD_KESTRO_WIFI_FW_IDLE = 0,
    ZD_KESTRO_WIFI_FW_DONE = 1,          // the dongle came back after the transfer
    ZD_KESTRO_WIFI_FW_TRANSFERRING = 2,  // being sent, or sent and the dongle not back yet
    ZD_KESTRO_WIFI_FW_FAILED = 3,        // read or write error, or an empty file
    ZD_KESTRO_WIFI_FW_OPEN_FAILED = 4    // the file could not be opened
} tZd_KestroWifiUpdateFwState;

// State of a tunnelled TCP port.
typedef enum tZd_KestroWifiTcpState {
    ZD_KESTRO_WIFI_TCP_CLOSED = 0,
    ZD_KESTRO_WIFI_TCP_CLOSING = 1,
    ZD_KESTRO_WIFI_TCP_OPENING = 2,
    ZD_KESTRO_WIFI_TCP_CONNECTED = 3
} tZd_KestroWifiTcpState;

// Limits of the request records: what the frame's length fields can carry.
#define ZD_KESTRO_WIFI_AP_STRING_MAX 255u     // each of SSID, password, user name
#define ZD_KESTRO_WIFI_AP_STRINGS_MAX 2015u   // the three together
#define ZD_KESTRO_WIFI_GENERAL_NAME_MAX 255u  // general-data item name
#define ZD_KESTRO_WIFI_TCP_WRITE_MAX 20360u   // bytes one TcpWriteData accepts
// Received bytes a tunnel port keeps while nobody reads them (8 MiB, far more than a reader that
// keeps up ever holds). Data beyond it closes the port: what it held is dropped, a close goes to
// the dongle, and the reader gets the closed-port result (-1) rather than a gap in the data.
#define ZD_KESTRO_WIFI_TCP_READ_BUFFER_MAX (8u * 1024u * 1024u)

// ---- Records ----

// Access-point settings. For the Set entries the strings need no terminator; the record filled
// by zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo holds zero-terminated copies that the library
// allocated (release them with zd_Kestro_Wifi_FreeWifiApDefaultInfoData).
typedef struct tZd_KestroWifi_WifiApInfoTag {
    uint8_t ipAddr[4];  // the receiver's IPv4 address, first byte first; first byte 0 is refused
    uint8_t securityMode;
    uint8_t mode8021x;
    char* pSsid;
    char* pPwd;
    char* pName;  // 802.1X user name
    uint32_t ssidLen;
    uint32_t pwdLen;
    uint32_t nameLen;
} tZd_KestroWifi_WifiApInfoTag;

typedef struct tZd_KestroWifi_WifiApSSIDInfoTag {
    char* pSsid;  // zero-terminated copy
    uint32_t ssidLen;
} tZd_KestroWifi_WifiApSSIDInfoTag;

// The raw scan list: entries of strength, securityMode, ssidLen (one byte each) and the SSID.
typedef struct tZd_KestroWifi_ScanWifiApSSIDListTag {
    uint8_t* pBuf;
    uint32_t bufLen;
} tZd_KestroWifi_ScanWifiApSSIDListTag;

typedef struct tZd_KestroWifi_SystemMoudleNameTag {
    char* pModuleName;  // not terminated
    uint32_t moduleNameLen;
} tZd_KestroWifi_SystemMoudleNameTag;

// A named data item kept in the dongle. The caller owns the name; zd_Kestro_Wifi_Response-
// GetGeneralData fills pData with a buffer released by zd_Kestro_Wifi_FreeGetGeneralData.
typedef struct tZd_KestroWifi_GeneralDataInfoTag {
    char* pName;
    uint32_t nameLen;
    uint8_t* pData;
    uint32_t dataLen;
} tZd_KestroWifi_GeneralDataInfoTag;

typedef struct tZd_KestroWifi_DeviceUpdateFwTag {
    char* pFilePath;  // not necessarily terminated
    uint32_t bufLen;  // length of the path
} tZd_KestroWifi_DeviceUpdateFwTag;

// Locks, conditions and received data of one port; private to the library.
typedef struct tZd_KestroWifi_TcpSystemControlTag tZd_KestroWifi_TcpSystemControlTag;

// A tunnelled TCP port, made by zd_Kestro_Wifi_TcpOpenConnection and released only by
// zd_Kestro_Wifi_FreeTcpPortInfo. The host may read connectState, clientPort and serverPort.
typedef struct tZd_KestroWifi_TcpPortInfoTag {
    uint32_t isClient;
    uint32_t clientPort;  // assigned by the dongle; 0 while not connected
    uint32_t serverPort;
    int32_t connectState;  // tZd_KestroWifiTcpState
    uint32_t index;        // slot in the port table
    uint32_t openTimeoutMsecs;
    tZd_KestroWifi_TcpSystemControlTag* pSystemControl;
} tZd_KestroWifi_TcpPortInfoTag;

// The Wi-Fi interface that the reader opened, as the keypad driver reads it.
typedef struct tZd_KestroWifi_FoundInterfaceTag {
    int32_t foundState;  // 2 while the Wi-Fi interface is open, else 0
    int32_t vendorId;    // 0 when unknown
    int32_t productId;
} tZd_KestroWifi_FoundInterfaceTag;

#define ZD_KESTRO_WIFI_FOUND_STATE_OPEN 2

typedef void (*tZd_KestroWifiResponseFunc)(uint32_t code);

// ---- Initialisation, identity, shutdown ----

// Stores the mode given at init; called before zd_Kestro_Wifi_Init.
ZD_INTERNAL void zd_Kestro_Wifi_PreInit(int32_t mode);
// Decides the device model and, for Wi-Fi dongles, starts the request queue and the writer and
// reader threads. 0, ZD_ERROR_BAD_MODE for an unknown mode, the identity lookup's code when
// every try failed, or a resource failure's code.
ZD_INTERNAL int32_t zd_Kestro_Wifi_Init(const char* modelDiskPath,
                                        tZd_KestroWifiResponseFunc pWifiResponse);
// Makes every later HID write fail at once, so no thread stays blocked in a device write.
ZD_INTERNAL void zd_Kestro_Wifi_WaitDestroy(void);

// Device information of the dongle that holds the host's own folder (Windows: the current
// folder; macOS: the folder that holds the application bundle).
ZD_INTERNAL int32_t zd_License_DeviceInfoGet(struct DeviceInfo* record);
// The same for `path`; ZD_ERROR_BAD_MODE for a null or empty path.
ZD_INTERNAL int32_t zd_License_DeviceInfoGetFromPath(const char* path, struct DeviceInfo* record);

// ---- Accessors of the engine state (keypad driver, function table) ----

ZD_INTERNAL int32_t zd_Kestro_Wifi_IsTestKestroWifiDevice(void);
// Set once by zd_Kestro_Wifi_Init and kept for the process; null when unknown.
ZD_INTERNAL const wchar_t* zd_Kestro_Wifi_GetDiskSerialNumberWideChar(void);
ZD_INTERNAL const char* zd_Kestro_Wifi_GetDiskPath(void);
// The KestroOne interface's serial number (macOS) or device path (Windows) changes while the
// reader runs, so it is copied out: 1 with a zero-terminated copy in `buf`, 0 when none is
// known or it does not fit (then `buf` holds an empty string).
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetKestroOneSerialNumberWideChar(wchar_t* buf, size_t count);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetKestroOneDevicePath(char* buf, size_t size);
// 1 for a Wi-Fi dongle, else 0.
ZD_INTERNAL int32_t zd_Kestro_Wifi_IsKestroWifiDevice(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_IsKestroDevice(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_IsUsbDeviceType(void);
// tZd_KestroDeviceModel; 0 before init.
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetkestroDeviceModel(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetLinuxKestroModel(void);

// A snapshot of the found-interface record.
ZD_INTERNAL void zd_Kestro_Wifi_GetFoundInterface(tZd_KestroWifi_FoundInterfaceTag* out);
// Waits up to `timeoutMs` while the Wi-Fi interface is not open, then takes the snapshot; 1 when
// it is open.
ZD_INTERNAL int32_t zd_Kestro_Wifi_WaitForFoundInterface(uint32_t timeoutMs,
                                                         tZd_KestroWifi_FoundInterfaceTag* out);
// Records the ids of an interface that the keypad driver found by itself (no Wi-Fi dongle).
ZD_INTERNAL void zd_Kestro_Wifi_SetFoundInterfaceIds(int32_t vendorId, int32_t productId);

// ---- Wi-Fi settings requests (answers by response code) ----

ZD_INTERNAL int32_t zd_Kestro_Wifi_GetWifiConnectionState(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_SetWifiConnection(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_SetWifiDisconnection(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetKestroWifiIPAddress(void);
ZD_INTERNAL int32_t
zd_Kestro_Wifi_SetWifiApDefaultInfo(const tZd_KestroWifi_WifiApInfoTag* pWifiApInfo);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetWifiApDefaultInfo(void);
ZD_INTERNAL int32_t
zd_Kestro_Wifi_SetWifiApRuntimeConnectionInfo(const tZd_KestroWifi_WifiApInfoTag* pWifiApInfo);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetWifiApCurrentConnectionSSID(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ReportScanWifiApSSIDList(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_SetDefaultTargetDeviceIP(const uint8_t ipAddr[4]);

ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseWifiConnectionState(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseSetWifiConnection(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseSetWifiDisconnection(void);
ZD_INTERNAL void zd_Kestro_Wifi_ResponseGetKestroWifiIPAddress(uint8_t ipAddr[4]);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseSetWifiApDefaultInfo(void);
ZD_INTERNAL void zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo(
    tZd_KestroWifi_WifiApInfoTag* pWifiApInfo);
ZD_INTERNAL void zd_Kestro_Wifi_FreeWifiApDefaultInfoData(
    tZd_KestroWifi_WifiApInfoTag* pWifiApInfo);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseSetWifiApRuntimeConnectionInfo(void);
ZD_INTERNAL void zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* pWifiApSSIDInfo);
ZD_INTERNAL void zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID(
    tZd_KestroWifi_WifiApSSIDInfoTag* pWifiApSSIDInfo);
ZD_INTERNAL void zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList(
    tZd_KestroWifi_ScanWifiApSSIDListTag* pScanWifiApSSIDList);
ZD_INTERNAL void zd_Kestro_Wifi_FreeScanWifiAPSSIDList(
    tZd_KestroWifi_ScanWifiApSSIDListTag* pScanWifiApSSIDList);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseSetDefaultTargetDeviceIP(void);

// ---- System requests, general data, firmware, driver state ----

ZD_INTERNAL int32_t zd_Kestro_Wifi_GetSystemModuleName(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetSystemVersion(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetDeviceWifiMac(void);
ZD_INTERNAL int32_t
zd_Kestro_Wifi_SaveGeneralData(const tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo);
ZD_INTERNAL int32_t
zd_Kestro_Wifi_GetGeneralData(const tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo);
ZD_INTERNAL int32_t zd_Kestro_Wifi_SetDeviceDebugOff(void);
ZD_INTERNAL int32_t
zd_Kestro_Wifi_SetDeviceUpdateFw(const tZd_KestroWifi_DeviceUpdateFwTag* pDeviceUpdateFw);
ZD_INTERNAL int32_t zd_Kestro_Wifi_GetDriverState(void);

ZD_INTERNAL void zd_Kestro_Wifi_ResponseGetSystemModuleName(
    tZd_KestroWifi_SystemMoudleNameTag* pstSystemModuleName);
ZD_INTERNAL void zd_Kestro_Wifi_FreeSystemModuleName(
    tZd_KestroWifi_SystemMoudleNameTag* pstSystemModuleName);
ZD_INTERNAL void zd_Kestro_Wifi_ResponseGetSystemVersion(uint8_t version[4]);
ZD_INTERNAL void zd_Kestro_Wifi_ResponseGetDeviceWifiMac(uint8_t wifiMacAddress[6]);
ZD_INTERNAL int32_t
zd_Kestro_Wifi_ResponseGetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo);
ZD_INTERNAL void zd_Kestro_Wifi_FreeGetGeneralData(
    tZd_KestroWifi_GeneralDataInfoTag* pGeneralDataInfoInfo);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseSetDeviceUpdateFw(void);

// ---- TCP tunnel (time-outs in milliseconds) ----

ZD_INTERNAL int32_t zd_Kestro_Wifi_TcpOpenConnection(tZd_KestroWifi_TcpPortInfoTag** ppTcpPortInfo,
                                                     uint32_t serverPort, uint32_t isClient,
                                                     int64_t openTimeoutMsecs);
ZD_INTERNAL int32_t zd_Kestro_Wifi_TcpCloseConnection(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo);
// Bytes accepted (at most ZD_KESTRO_WIFI_TCP_WRITE_MAX), 0 while the previous write is in flight
// or for no data, -1 on error.
ZD_INTERNAL int32_t zd_Kestro_Wifi_TcpWriteData(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                                const uint8_t* pData, uint32_t dataLen,
                                                int64_t timeoutMsecs);
// 1 when connected (waiting up to msecs + 1000 ms while opening), else 0.
ZD_INTERNAL int32_t zd_Kestro_Wifi_TcpWaitForConnected(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                                       int64_t msecs);
// 1 when closed (waiting up to msecs while not), else 0.
ZD_INTERNAL int32_t
zd_Kestro_Wifi_TcpWaitForDisconnected(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo, int64_t msecs);
// 1 when received data is waiting (waiting up to msecs while none is), else 0.
ZD_INTERNAL int32_t zd_Kestro_Wifi_TcpWaitForReadReady(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                                       int64_t msecs);
// Bytes copied (0 when none), -1 when not connected and nothing is left to read.
ZD_INTERNAL int32_t zd_Kestro_Wifi_TcpReadData(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                               uint8_t* pBuf, uint32_t bufLen);
ZD_INTERNAL int32_t
zd_Kestro_Wifi_TcpReadDataBytesAvailable(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo);
ZD_INTERNAL int32_t zd_Kestro_Wifi_FreeTcpPortInfo(tZd_KestroWifi_TcpPortInfoTag** ppTcpPortInfo);
ZD_INTERNAL int32_t zd_Kestro_Wifi_TcpCloseAllConnection(void);
ZD_INTERNAL int32_t zd_Kestro_Wifi_ResponseTcpCloseAllConnection(void);

// ---- UDP and broadcast tunnel (no table entry) ----
// Each checks and copies its arguments and queues the request: 0, ZD_ERROR_BAD_PARAMETER for a
// null address or a write without data, ZD_ERROR_OUT_OF_MEMORY. Nothing is reported back: a port
// above 65535 or a closed interface drops the request on the writer thread, and a write longer
// than one frame goes out as consecutive frames.

ZD_INTERNAL int32_t zd_Kestro_Wifi_UdpOpenConnection(const uint8_t ipAddr[4], uint32_t port,
                                                     uint32_t flag);
ZD_INTERNAL int32_t zd_Kestro_Wifi_UdpCloseConnection(const uint8_t ipAddr[4], uint32_t port);
ZD_INTERNAL int32_t zd_Kestro_Wifi_UdpWriteData(const uint8_t ipAddr[4], uint32_t port,
                                                const uint8_t* pData, uint32_t dataLen);
ZD_INTERNAL int32_t zd_Kestro_Wifi_UdpBroadcastOpenConnection(const uint8_t ipAddr[4],
                                                              uint32_t port);
ZD_INTERNAL int32_t zd_Kestro_Wifi_UdpBroadcastCloseConnection(const uint8_t ipAddr[4],
                                                               uint32_t port);
ZD_INTERNAL int32_t zd_Kestro_Wifi_UdpBroadcastWriteData(const uint8_t ipAddr[4], uint32_t port,
                                                         const uint8_t* pData, uint32_t dataLen);

#ifdef __cplusplus
}
#endif
