// The keypad driver as the library runs it: on the Wi-Fi part's view of the device, reached by
// the front through the driver table.
#include "keypad/kestro_usb.h"
#include "keypad/keypad_device_view.h"

namespace {

// The monitor calls entries such as getDeviceModel without a null check, so a field left out here
// would be called as a null pointer. The names must keep the struct's field order, which C++
// requires of designated initialisers.
const tZd_Kestro_Usb_DeviceViewTag _gp_stKestroWifiDeviceView = {
    .getDeviceModel = zd_Kestro_Wifi_GetkestroDeviceModel,
    .isWifiDevice = zd_Kestro_Wifi_IsKestroWifiDevice,
    .isPlainDongle = zd_Kestro_Wifi_IsKestroDevice,
    .isTestDevice = zd_Kestro_Wifi_IsTestKestroWifiDevice,
    .isUsbVolume = zd_Kestro_Wifi_IsUsbDeviceType,
    .getVolumePath = zd_Kestro_Wifi_GetDiskPath,
    .getVolumeSerialNumber = zd_Kestro_Wifi_GetDiskSerialNumberWideChar,
    .getKestroOneDevicePath = zd_Kestro_Wifi_GetKestroOneDevicePath,
    .getKestroOneSerialNumber = zd_Kestro_Wifi_GetKestroOneSerialNumberWideChar,
    .isDriverPresent = zd_Kestro_Wifi_GetDriverState,
    .getFoundInterface = zd_Kestro_Wifi_GetFoundInterface,
    .waitForFoundInterface = zd_Kestro_Wifi_WaitForFoundInterface,
    .setFoundInterfaceIds = zd_Kestro_Wifi_SetFoundInterfaceIds,
};

}  // namespace

int32_t zd_Kestro_Usb_Init(tZd_KestroButtonFunc pUsbSendPressButton) {
    return zd_Kestro_Usb_InitWithView(pUsbSendPressButton, &_gp_stKestroWifiDeviceView);
}

// Filled by position, so the order must match the struct: the three flash commands share one
// signature, and swapping two of them would still compile. The header's extern declaration gives
// this const table external linkage.
const tZd_Kestro_Usb_DriverTableTag _gp_stKestroUsb = {
    zd_Kestro_Usb_Init,
    zd_Kestro_Usb_SetLedOn,
    zd_Kestro_Usb_SetLedOff,
    zd_Kestro_Usb_SetLedFlash,
    zd_Kestro_Usb_SetLedGradientFlash,
    zd_Kestro_Usb_SetLedCycleFlash,
    zd_Kestro_Usb_ReportConnectState,
    zd_Kestro_Usb_GetPluginKestroDeviceModel,
};
