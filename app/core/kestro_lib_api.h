// The program's only door to the device service library libtessaro: loads it from the program's
// own folder, checks its function table, starts it with the program's two callbacks, keeps what
// the rest of the program asks for again and again (device model, start from a hard disk, Wi-Fi
// dongle, user-interface language) and forwards each table entry the program uses.
//
// Created on the GUI thread by main before the library has threads of its own, and never
// destroyed. The wrappers keep no state and may be called from any thread; the library
// serialises its own side. Language and power state belong to the GUI thread.
#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>
#include <cstdint>

#include "core/languages_id.h"
#include "tessaro/kestro_wifi.h"
#include "tessaro/service_api.h"

class QTranslator;

class CKestroLibApi : public QObject {
    Q_OBJECT

  public:
    static CKestroLibApi* getInstance();

    // The library loaded and its table was accepted.
    bool loadlibraryIsSuccess() const { return m_loadSuccess; }

    // Starts the library (its result is not examined: a failed start shows as model 0 or as
    // missing events), then reads the model and the Wi-Fi flag, chooses the language again and
    // creates the data folder.
    void init(char* diskPath, zd_KestroServiceInitInfoTag* initInfo);

    int getDeviceModel() const { return m_deviceModel; }
    bool getIsAppFromHDD() const { return m_isAppFromHDD; }
    bool getIsWifiKestro() const { return m_isWifiKestro; }

    // The user-interface language, chosen on first use and cached.
    Languages_ID getSystemLanguageID();
    // Loads the language's translation into the caller's translator (the caller installs it).
    void intallTranslator(Languages_ID id, QTranslator& translator);
    // The model word of the texts: "KestroX", "KestroZive" or the translated text id 60.
    QString getDeviceMoelString();
    // Keeps the computer and its display awake while on.
    void setPowerState(bool on);

    // The device information of the dongle volume that holds `folder`: device type and the
    // vendor and product ids read from their hexadecimal texts (0 for an empty text). True when
    // the library's lookup succeeded; the outputs are 0 otherwise.
    bool getDeviceInfoFromPath(const QString& folder, uint8_t& deviceType, uint32_t& vendorId,
                               uint32_t& productId);

    // One forwarder per table entry the program uses. Without an accepted table each returns
    // the failure of its kind (-1, 0, or nothing done).
    int32_t kestro_SetLedOn(uint32_t ledMask, uint32_t value);
    int32_t kestro_SetLedOff(uint32_t ledMask);
    int32_t kestro_SetLedFlash(uint32_t ledMask, uint32_t value, uint32_t period);
    int32_t kestro_SetLedGradientFlash(uint32_t ledMask, uint32_t value, uint32_t period);
    int32_t kestro_SetLedCycleFlash(uint32_t mode, uint32_t count, uint32_t intervalMs);
    int32_t kestro_ReportConnectState(uint8_t isConnected);
    int32_t kestro_GetPluginKestroDeviceModel();
    int32_t kestroWifi_IsKestroWifiDevice();
    int32_t kestroWifi_GetWifiConnectionState();
    int32_t kestroWifi_SetWifiConnection();
    int32_t kestroWifi_SetWifiDisconnection();
    int32_t kestroWifi_GetKestroWifiIPAddress();
    int32_t kestroWifi_SetWifiApDefaultInfo(tZd_KestroWifi_WifiApInfoTag* info);
    int32_t kestroWifi_GetWifiApDefaultInfo();
    int32_t kestroWifi_SetWifiApRuntimeConnectionInfo(tZd_KestroWifi_WifiApInfoTag* info);
    int32_t kestroWifi_GetWifiApCurrentConnectionSSID();
    int32_t kestroWifi_ReportScanWifiApSSIDList();
    int32_t kestroWifi_SetDefaultTargetDeviceIP(uint8_t* ipAddr);
    int32_t kestroWifi_TcpOpenConnection(tZd_KestroWifi_TcpPortInfoTag** port, uint32_t serverPort,
                                         uint32_t isClient, int64_t msecs);
    int32_t kestroWifi_TcpCloseConnection(tZd_KestroWifi_TcpPortInfoTag* port);
    int32_t kestroWifi_TcpWriteData(tZd_KestroWifi_TcpPortInfoTag* port, uint8_t* data,
                                    uint32_t length, int64_t msecs);
    int32_t kestroWifi_TcpWaitForConnected(tZd_KestroWifi_TcpPortInfoTag* port, int64_t msecs);
    int32_t kestroWifi_TcpWaitForDisconnected(tZd_KestroWifi_TcpPortInfoTag* port, int64_t msecs);
    int32_t kestroWifi_TcpWaitForReadReady(tZd_KestroWifi_TcpPortInfoTag* port, int64_t msecs);
    int32_t kestroWifi_TcpReadData(tZd_KestroWifi_TcpPortInfoTag* port, uint8_t* buffer,
                                   uint32_t length);
    int32_t kestroWifi_TcpReadDataBytesAvailable(tZd_KestroWifi_TcpPortInfoTag* port);
    int32_t kestroWifi_FreeTcpPortInfo(tZd_KestroWifi_TcpPortInfoTag** port);
    int32_t kestroWifi_TcpCloseAllConnection();
    int32_t kestroWifi_GetSystemModuleName();
    int32_t kestroWifi_GetSystemVersion();
    int32_t kestroWifi_GetDeviceWifiMac();
    int32_t kestroWifi_SaveGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info);
    int32_t kestroWifi_GetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info);
    int32_t kestroWifi_SetDeviceDebugOff();
    // True when the dongle's driver is present.
    bool kestroWifi_GetDriverState();
    int32_t kestroWifi_ResponseWifiConnectionState();
    int32_t kestroWifi_ResponseSetWifiConnection();
    int32_t kestroWifi_ResponseSetWifiDisconnection();
    void kestroWifi_ResponseGetKestroWifiIPAddress(uint8_t* ipAddr);
    int32_t kestroWifi_ResponseSetWifiApDefaultInfo();
    void kestroWifi_ResponseGetWifiApDefaultInfo(tZd_KestroWifi_WifiApInfoTag* info);
    void kestroWifi_FreeWifiApDefaultInfoData(tZd_KestroWifi_WifiApInfoTag* info);
    int32_t kestroWifi_ResponseSetWifiApRuntimeConnectionInfo();
    void kestroWifi_ResponseGetWifiApCurrentConnectionSSID(tZd_KestroWifi_WifiApSSIDInfoTag* info);
    void kestroWifi_FreeWifiApCurrentConnectionSSID(tZd_KestroWifi_WifiApSSIDInfoTag* info);
    void kestroWifi_ResponseReportScanWifiAPSSIDList(tZd_KestroWifi_ScanWifiApSSIDListTag* list);
    void kestroWifi_FreeScanWifiAPSSIDList(tZd_KestroWifi_ScanWifiApSSIDListTag* list);
    int32_t kestroWifi_ResponseSetDefaultTargetDeviceIP();
    int32_t kestroWifi_ResponseTcpCloseAllConnection();
    void kestroWifi_ResponseGetSystemModuleName(tZd_KestroWifi_SystemMoudleNameTag* name);
    void kestroWifi_FreeSystemModuleName(tZd_KestroWifi_SystemMoudleNameTag* name);
    void kestroWifi_ResponseGetSystemVersion(uint8_t* version);
    void kestroWifi_ResponseGetDeviceWifiMac(uint8_t* mac);
    int32_t kestroWifi_ResponseGetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info);
    void kestroWifi_FreeGetGeneralData(tZd_KestroWifi_GeneralDataInfoTag* info);

  private:
    CKestroLibApi();
    void _loadLibrary();
    bool _acceptTable();

    // The entry in `slot` as a function of type `Function`; null without an accepted table.
    template <typename Function>
    Function _entry(unsigned slot) const {
        return m_loadSuccess ? reinterpret_cast<Function>(m_table[slot]) : nullptr;
    }

    // Calls the entry in `slot` with `arguments`; `failure` without an accepted table.
    template <typename Function, typename Result, typename... Arguments>
    Result _forward(unsigned slot, Result failure, Arguments... arguments) const {
        const auto entry = _entry<Function>(slot);
        return entry != nullptr ? static_cast<Result>(entry(arguments...)) : failure;
    }
    template <typename Function, typename... Arguments>
    void _forwardVoid(unsigned slot, Arguments... arguments) const {
        if (const auto entry = _entry<Function>(slot)) {
            entry(arguments...);
        }
    }

    QLibrary m_KestroServiceApiLib;
    tZd_KestroServiceFunc* m_table = nullptr;
    zd_KestroServiceCallBackFuncTag m_callbacks{};
    bool m_loadSuccess = false;
    int m_deviceModel = 0;
    bool m_isAppFromHDD = true;
    bool m_isWifiKestro = false;
    int m_languageId = -1;
    bool m_powerAssertionHeld = false;
    uint32_t m_powerAssertionId = 0;
};
