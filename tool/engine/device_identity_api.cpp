#include "device_identity_api.h"

#include <QDir>
#include <cstring>

#include "mendor_log_categories.h"
#include "platform/win/module_folder_win.h"
#include "vornik/device_info.h"

namespace {

constexpr char kLibraryBaseName[] = "libvornik";
constexpr char kDeviceInfoExport[] = "License_DeviceInfoGet";

// A text field of the identity record, which need not be terminated inside its array.
template <size_t Size>
QByteArray recordText(const char (&field)[Size]) {
    return QByteArray(field, static_cast<qsizetype>(strnlen(field, Size)));
}

}  // namespace

CDeviceIdentityApi* CDeviceIdentityApi::getInstance() {
    static CDeviceIdentityApi* const instance = new CDeviceIdentityApi();
    return instance;
}

// The library is taken from the program's folder only, by its base name: the platform's prefix
// and suffix rules complete the file name, and no other folder of the library search is tried.
CDeviceIdentityApi::CDeviceIdentityApi() {
    setCurrentDirToModuleDir();
    m_library.setFileName(QDir::current().filePath(QLatin1String(kLibraryBaseName)));
    if (!m_library.load()) {
        return;
    }
    m_deviceInfoGet = reinterpret_cast<DeviceInfoGet>(m_library.resolve(kDeviceInfoExport));
    m_isLoaded = m_deviceInfoGet != nullptr;
    if (m_isLoaded) {
        qCDebug(mendorEngineLog, "CDeviceIdentityApi : load library ok\n");
    }
}

// The lookup's result code is not consulted: a USB disk whose serial number cannot be read is
// reported as a failure with the kind and the ids filled, and is listed without a serial number.
QList<KestroDeviceInfoTag> CDeviceIdentityApi::getUsbDiskDeviceList() {
    QList<KestroDeviceInfoTag> devices;
    if (m_deviceInfoGet == nullptr) {
        return devices;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        DeviceInfo record;
        std::memset(&record, 0, sizeof record);
        const char drive[] = {letter, '\0'};
        m_deviceInfoGet(drive, &record);
        if (record.deviceType != DEVICE_TYPE_USB_STORAGE) {
            continue;
        }
        KestroDeviceInfoTag device;
        device.driveLetter = letter;
        device.vid = recordText(record.vid).toInt(nullptr, 16);
        device.pid = recordText(record.pid).toInt(nullptr, 16);
        device.serialNumber = QString::fromLatin1(recordText(record.serialNumber));
        devices.append(device);
    }
    return devices;
}
