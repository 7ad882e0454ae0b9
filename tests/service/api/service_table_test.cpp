// The function table as a host sees it before init: entry 0, the slot of every entry, and what
// the entries answer while the library is not initialised.
#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "console_capture.h"
#include "log/zd_log.h"
#include "service_host.h"
#include "tessaro/error_codes.h"
#include "tessaro/kestro_keypad.h"
#include "tessaro/kestro_wifi.h"

namespace {

using kestro::test::entryAt;

// The entries by slot, as hosts are written against them.
constexpr std::array<const char*, ZD_KESTRO_SERVICE_API_ENTRIES> kEntryNames = {
    "_KestroServiceAPI_GetLibStVersion",
    "_KestroServiceAPI_init",
    "_KestroServiceAPI_getDeviceModel",
    "_KestroServiceAPI_License_GetDeviceInfo",
    "zd_KestroServiceAPI_Reserved",
    "zd_KestroServiceAPI_Reserved",
    "zd_KestroServiceAPI_Reserved",
    "zd_KestroServiceAPI_Reserved",
    "_KestroServiceAPI_License_GetDeviceInfoFromPath",
    "zd_KestroServiceAPI_Reserved",
    "zd_KestroServiceAPI_Reserved",
    "zd_KestroServiceAPI_Reserved",
    "zd_KestroServiceAPI_Reserved",
    "_KestroServiceAPI_Kestro_SetLedOn",
    "_KestroServiceAPI_Kestro_SetLedOff",
    "_KestroServiceAPI_Kestro_SetLedFlash",
    "_KestroServiceAPI_Kestro_SetLedGradientFlash",
    "_KestroServiceAPI_Kestro_SetLedCycleFlash",
    "_KestroServiceAPI_Kestro_ReportConnectState",
    "_KestroServiceAPI_Kestro_GetPluginKestroDeviceModel",
    "_KestroServiceAPI_KestroWifi_IsKestroWifiDevice",
    "_KestroServiceAPI_KestroWifi_GetWifiConnectionState",
    "_KestroServiceAPI_KestroWifi_SetWifiConnection",
    "_KestroServiceAPI_KestroWifi_SetWifiDisconnection",
    "_KestroServiceAPI_KestroWifi_GetKestroWifiIPAddress",
    "_KestroServiceAPI_KestroWifi_SetWifiApDefaultInfo",
    "_KestroServiceAPI_KestroWifi_GetWifiApDefaultInfo",
    "_KestroServiceAPI_KestroWifi_SetWifiApRuntimeConnectionInfo",
    "_KestroServiceAPI_KestroWifi_GetWifiApCurrentConnectionSSID",
    "_KestroServiceAPI_KestroWifi_ReportScanWifiApSSIDList",
    "_KestroServiceAPI_KestroWifi_SetDefaultTargetDeviceIP",
    "_KestroServiceAPI_KestroWifi_TcpOpenConnection",
    "_KestroServiceAPI_KestroWifi_TcpCloseConnection",
    "_KestroServiceAPI_KestroWifi_TcpWriteData",
    "_KestroServiceAPI_KestroWifi_TcpWaitForConnected",
    "_KestroServiceAPI_KestroWifi_TcpWaitForDisconnected",
    "_KestroServiceAPI_KestroWifi_TcpWaitForReadReady",
    "_KestroServiceAPI_KestroWifi_TcpReadData",
    "_KestroServiceAPI_KestroWifi_TcpReadDataBytesAvailable",
    "_KestroServiceAPI_KestroWifi_FreeTcpPortInfo",
    "_KestroServiceAPI_KestroWifi_TcpCloseAllConnection",
    "_KestroServiceAPI_KestroWifi_GetSystemModuleName",
    "_KestroServiceAPI_KestroWifi_GetSystemVersion",
    "_KestroServiceAPI_KestroWifi_GetDeviceWifiMac",
    "_KestroServiceAPI_KestroWifi_SaveGeneralData",
    "_KestroServiceAPI_KestroWifi_GetGeneralData",
    "_KestroServiceAPI_KestroWifi_SetDeviceDebugOff",
    "_KestroServiceAPI_KestroWifi_SetDeviceUpdateFw",
    "_KestroServiceAPI_KestroWifi_GetDriverState",
    "_KestroServiceAPI_KestroWifi_ResponseWifiConnectionState",
    "_KestroServiceAPI_KestroWifi_ResponseSetWifiConnection",
    "_KestroServiceAPI_KestroWifi_ResponseSetWifiDisconnection",
    "_KestroServiceAPI_KestroWifi_ResponseGetKestroWifiIPAddress",
    "_KestroServiceAPI_KestroWifi_ResponseSetWifiApDefaultInfo",
    "_KestroServiceAPI_KestroWifi_ResponseGetWifiApDefaultInfo",
    "_KestroServiceAPI_KestroWifi_FreeWifiApDefaultInfoData",
    "_KestroServiceAPI_KestroWifi_ResponseSetWifiApRuntimeConnectionInfo",
    "_KestroServiceAPI_KestroWifi_ResponseGetWifiApCurrentConnectionSSID",
    "_KestroServiceAPI_KestroWifi_FreeWifiApCurrentConnectionSSID",
    "_KestroServiceAPI_KestroWifi_ResponseReportScanWifiAPSSIDList",
    "_KestroServiceAPI_KestroWifi_FreeScanWifiAPSSIDList",
    "_KestroServiceAPI_KestroWifi_ResponseSetDefaultTargetDeviceIP",
    "_KestroServiceAPI_KestroWifi_ResponseTcpCloseAllConnection",
    "_KestroServiceAPI_KestroWifi_ResponseGetSystemModuleName",
    "_KestroServiceAPI_KestroWifi_FreeSystemModuleName",
    "_KestroServiceAPI_KestroWifi_ResponseGetSystemVersion",
    "_KestroServiceAPI_KestroWifi_ResponseGetDeviceWifiMac",
    "_KestroServiceAPI_KestroWifi_ResponseGetGeneralData",
    "_KestroServiceAPI_KestroWifi_FreeGetGeneralData",
    "_KestroServiceAPI_KestroWifi_ResponseSetDeviceUpdateFw",
};

// Slot 0 is the one entry that reports about the table itself, so a host can call it first and
// learn how many bytes of entries it may read. Both outputs start at 0, so an entry that left one
// of them untouched would fail the checks.
TEST(ServiceTable, EntryZeroGivesTheVersionAndTheSizeForThisPointerSize) {
    uint32_t version = 0;
    uint32_t size = 0;
    entryAt<tZd_KestroService_GetLibStVersion>(ZD_KESTRO_SLOT_GET_LIB_ST_VERSION)(&version, &size);
    EXPECT_EQ(version, 7u);
    EXPECT_EQ(size, 70u * sizeof(void*));
    // The literal numbers pin the size apart from the multiplication above: 70 entries of 8 bytes
    // are 560 with 64-bit pointers, 70 of 4 bytes are 280 with 32-bit ones.
    EXPECT_EQ(size, sizeof(void*) == 8 ? 560u : 280u);
    // Two calls must give the same address, so there is one table and not a new one for each
    // caller.
    EXPECT_EQ(KestroServiceAPI_FuncGet(), KestroServiceAPI_FuncGet());
}

// Each function address is turned back into a symbol name with dladdr and compared with the list
// above. This finds two swapped entries even when they have the same signature, which a call might
// not show. It needs the entries to be in the dynamic symbol table, because dladdr sees no other
// names. The reserved slots all have to resolve to the same name.
TEST(ServiceTable, EverySlotHoldsItsEntry) {
    tZd_KestroServiceFunc* table = KestroServiceAPI_FuncGet();
    // The list has as many elements as the table has entries. A name left out of it would shift
    // the ones after it and leave a null at the end, and both fail the comparison.
    for (size_t slot = 0; slot < kEntryNames.size(); ++slot) {
        Dl_info info{};
        ASSERT_NE(table[slot], nullptr) << "slot " << slot;
        // dladdr returns 0 when the address lies in no loaded object. It can also succeed without
        // finding a symbol, in which case dli_sname is null, so that is checked separately.
        ASSERT_NE(dladdr(reinterpret_cast<void*>(table[slot]), &info), 0) << "slot " << slot;
        ASSERT_NE(info.dli_sname, nullptr) << "slot " << slot;
        EXPECT_STREQ(info.dli_sname, kEntryNames[slot]) << "slot " << slot;
    }
}

TEST(ServiceTable, ReservedSlotsAnswerWithAnError) {
    // Slot 8 is left out between the two groups because it holds a real entry, the device
    // information read from a path.
    for (unsigned slot : {4u, 5u, 6u, 7u, 9u, 10u, 11u, 12u}) {
        EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(slot)(), ZD_ERROR_BAD_PARAMETER)
            << "slot " << slot;
    }
}

// Before init nothing runs: the model is 0, the dongle is no Wi-Fi dongle and the keypad
// entries answer that the keypad is not ready, at once.
TEST(ServiceTable, KeypadAndModelEntriesBeforeInit) {
    using kestro::test::entryAt;
    EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(ZD_KESTRO_SLOT_GET_DEVICE_MODEL)(), 0);
    EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(ZD_KESTRO_SLOT_IS_KESTRO_WIFI_DEVICE)(), 0);
    EXPECT_EQ(entryAt<tZd_KestroService_SetLedOn>(ZD_KESTRO_SLOT_SET_LED_ON)(1, 100),
              ZD_ERROR_KEYPAD_NOT_READY);
    EXPECT_EQ(entryAt<tZd_KestroService_SetLedOff>(ZD_KESTRO_SLOT_SET_LED_OFF)(1),
              ZD_ERROR_KEYPAD_NOT_READY);
    EXPECT_EQ(entryAt<tZd_KestroService_SetLedFlash>(ZD_KESTRO_SLOT_SET_LED_FLASH)(1, 100, 500),
              ZD_ERROR_KEYPAD_NOT_READY);
    // The gradient flash takes the same arguments as the plain flash, so the same function type
    // serves for both slots.
    EXPECT_EQ(
        entryAt<tZd_KestroService_SetLedFlash>(ZD_KESTRO_SLOT_SET_LED_GRADIENT_FLASH)(1, 100, 500),
        ZD_ERROR_KEYPAD_NOT_READY);
    EXPECT_EQ(
        entryAt<tZd_KestroService_SetLedCycleFlash>(ZD_KESTRO_SLOT_SET_LED_CYCLE_FLASH)(1, 1, 10),
        ZD_ERROR_KEYPAD_NOT_READY);
    EXPECT_EQ(entryAt<tZd_KestroService_ReportConnectState>(ZD_KESTRO_SLOT_REPORT_CONNECT_STATE)(1),
              ZD_ERROR_KEYPAD_NOT_READY);
    // This entry returns a model and not a status, so its answer before init is 0, as for the
    // other model entry, and not the keypad error.
    EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(ZD_KESTRO_SLOT_GET_PLUGIN_KESTRO_DEVICE_MODEL)(),
              0);
}

// Before init the Wi-Fi part has no request queue: the answers read as never requested,
// unknown or empty; a request entry still returns 0, as it does once it has handed its request
// on, the queue's refusal is logged, and a setting that was not queued reads as failed.
TEST(ServiceTable, WifiEntriesBeforeInitAnswerWithoutADongle) {
    // The plain numbers from here on are indexes into kEntryNames: 49, for example, is the entry
    // that answers with the Wi-Fi connection state.
    EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(49)(), ZD_KESTRO_WIFI_CONNECTION_UNKNOWN);
    // These six slots give the result of a setting: connect, disconnect, default access point,
    // runtime access point, target address and closing all connections. They have to be read
    // before the requests further down, which change the same answers to failed.
    for (unsigned slot : {50u, 51u, 53u, 56u, 61u, 62u}) {
        EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(slot)(), ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED)
            << "slot " << slot;
    }
    EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(69)(), ZD_KESTRO_WIFI_FW_IDLE);
    // The nines make a byte that was not written visible. Byte 0 is checked after slot 52 and byte
    // 5 after slots 65 and 66, which write to the same buffer.
    uint8_t address[6] = {9, 9, 9, 9, 9, 9};
    entryAt<void (*)(uint8_t*)>(52)(address);
    EXPECT_EQ(address[0], 0);
    entryAt<void (*)(uint8_t*)>(65)(address);
    entryAt<void (*)(uint8_t*)>(66)(address);
    EXPECT_EQ(address[5], 0);
    // From here each answer that hands out a buffer is followed by the entry that frees it: 54 and
    // 55, 57 and 58, 59 and 60, 63 and 64. With nothing received the pointer is null, so the
    // freeing entries are also shown to accept an empty structure.
    tZd_KestroWifi_WifiApInfoTag storedAccessPoint{};
    entryAt<void (*)(tZd_KestroWifi_WifiApInfoTag*)>(54)(&storedAccessPoint);
    EXPECT_EQ(storedAccessPoint.pSsid, nullptr);
    entryAt<void (*)(tZd_KestroWifi_WifiApInfoTag*)>(55)(&storedAccessPoint);
    tZd_KestroWifi_WifiApSSIDInfoTag ssid{};
    entryAt<void (*)(tZd_KestroWifi_WifiApSSIDInfoTag*)>(57)(&ssid);
    EXPECT_EQ(ssid.pSsid, nullptr);
    entryAt<void (*)(tZd_KestroWifi_WifiApSSIDInfoTag*)>(58)(&ssid);
    tZd_KestroWifi_ScanWifiApSSIDListTag scanList{};
    entryAt<void (*)(tZd_KestroWifi_ScanWifiApSSIDListTag*)>(59)(&scanList);
    EXPECT_EQ(scanList.pBuf, nullptr);
    entryAt<void (*)(tZd_KestroWifi_ScanWifiApSSIDListTag*)>(60)(&scanList);
    tZd_KestroWifi_SystemMoudleNameTag moduleName{};
    entryAt<void (*)(tZd_KestroWifi_SystemMoudleNameTag*)>(63)(&moduleName);
    EXPECT_EQ(moduleName.pModuleName, nullptr);
    entryAt<void (*)(tZd_KestroWifi_SystemMoudleNameTag*)>(64)(&moduleName);

    // Nothing in this test calls init, so the log is started by hand; the refusals of the queue
    // can then be found in the captured console output.
    zd_Log_Init();
    kestro::test::ConsoleCapture console;
    // These are the requests without arguments, which can share one function type. Those that take
    // a structure or an address, slots 25, 27, 30, 44, 45 and 47, are called one by one below.
    for (unsigned slot : {21u, 22u, 23u, 24u, 26u, 28u, 29u, 40u, 41u, 42u, 43u, 46u}) {
        EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(slot)(), 0) << "slot " << slot;
    }
    // The comma belongs to the searched text: without it, a line with type = 20 would match as
    // well.
    EXPECT_NE(console.take().find("_Kestro_Wifi_SendSelfMsg(), send failed, type = 2,"),
              std::string::npos);
    char ssidText[] = "MeetingRoom";
    tZd_KestroWifi_WifiApInfoTag accessPoint{};
    accessPoint.ipAddr[0] = 192;
    accessPoint.pSsid = ssidText;
    // The length leaves out the terminating zero: sizeof is 12 for the 11 letters of the name.
    accessPoint.ssidLen = sizeof ssidText - 1;
    using SetAccessPoint = int32_t (*)(tZd_KestroWifi_WifiApInfoTag*);
    EXPECT_EQ(entryAt<SetAccessPoint>(25)(&accessPoint), 0);
    EXPECT_EQ(entryAt<SetAccessPoint>(27)(&accessPoint), 0);
    const uint8_t receiver[4] = {192, 168, 43, 1};
    EXPECT_EQ(entryAt<int32_t (*)(const uint8_t*)>(30)(receiver), 0);
    char itemName[] = "WIFI_PROTECTION";
    // The item carries a name of 15 characters and no value, so the save request and the fetch
    // request below both run with a null data pointer and length 0.
    tZd_KestroWifi_GeneralDataInfoTag item{itemName, sizeof itemName - 1, nullptr, 0};
    using GeneralData = int32_t (*)(tZd_KestroWifi_GeneralDataInfoTag*);
    EXPECT_EQ(entryAt<GeneralData>(44)(&item), 0);
    EXPECT_EQ(entryAt<GeneralData>(45)(&item), 0);
    // Slot 67 answers from what has been received so far. The fetch through slot 45 returned 0 but
    // was never queued, so there is no value for this name and the entry says so with an error.
    EXPECT_EQ(entryAt<GeneralData>(67)(&item), ZD_ERROR_GENERAL_DATA_NOT_CACHED);
    char firmware[] = "fw.bin";
    tZd_KestroWifi_DeviceUpdateFwTag update{firmware, sizeof firmware - 1};
    EXPECT_EQ(entryAt<int32_t (*)(tZd_KestroWifi_DeviceUpdateFwTag*)>(47)(&update), 0);
    // The same six slots as at the start of the test. Their requests, slots 22, 23, 25, 27, 30 and
    // 40, have been refused in the meantime, so each answer has moved from never requested to
    // failed.
    for (unsigned slot : {50u, 51u, 53u, 56u, 61u, 62u}) {
        EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(slot)(), ZD_KESTRO_WIFI_RESULT_FAILED)
            << "slot " << slot;
    }

    // A port whose opening could not be queued is closed; the host releases it as any other.
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    using TcpOpen = int32_t (*)(tZd_KestroWifi_TcpPortInfoTag**, uint32_t, uint32_t, int64_t);
    // The return value 0 does not mean that the port is open: the caller gets a port object in any
    // case here and has to look at its connectState.
    EXPECT_EQ(entryAt<TcpOpen>(31)(&port, 20121, 1, 100), 0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->connectState, ZD_KESTRO_WIFI_TCP_CLOSED);
    using TcpWait = int32_t (*)(tZd_KestroWifi_TcpPortInfoTag*, int64_t);
    // With a time limit of 0 both waits only report the present state: a closed port is not
    // connected, which gives 0, and is disconnected, which gives 1.
    EXPECT_EQ(entryAt<TcpWait>(34)(port, 0), 0);
    EXPECT_EQ(entryAt<TcpWait>(35)(port, 0), 1);
    // The entry takes the address of the pointer so that it can set it to null, which keeps the
    // host from using the released port.
    EXPECT_EQ(entryAt<int32_t (*)(tZd_KestroWifi_TcpPortInfoTag**)>(39)(&port), 0);
    EXPECT_EQ(port, nullptr);
}

}  // namespace
