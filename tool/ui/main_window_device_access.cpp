// The main window's device access over HID: model and version, the settings lock kept in the
// dongle, the LEDs and the KestroOne search. Every reply is checked by the Wi-Fi frame module.
#include <QDebug>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/zra_setting_database.h"
#include "hid/hid_device_tree.h"
#include "hid_device_handle.h"
#include "kestro_hid_open.h"
#include "kestro_usb_ids.h"
#include "keypad/keypad_report.h"
#include "language_string.h"
#include "main_window.h"
#include "mendor_log_categories.h"
#include "settings_lock_item.h"
#include "system_util.h"
#include "wifi_exchange.h"

using namespace kestro_usb;

namespace {

// The report size decides which of a dongle's HID interfaces gets opened: the Wi-Fi frame size
// leads to the interface that answers requests, the keypad report size to the one that takes LED
// reports. Passing the wrong one to an open call would look for the other interface.
constexpr unsigned kWifiReportSize = ZD_WIFI_FRAME_SIZE;
constexpr unsigned kKeypadReportSize = sizeof(KestroKeypadReport);
constexpr uint32_t kAllLeds = 0xFF;
constexpr uint32_t kErrorLed = 0x10;
constexpr int kSearchDepth = 2;
constexpr size_t kVersionFourthByte = 3;
constexpr uint8_t kFirstGenerationLockFirmware = 8;  // the last fourth version byte without it

using WifiFrame = std::array<uint8_t, ZD_WIFI_FRAME_SIZE>;

// The LED code passes the record's own vendor id, while _openKestroHidPort passes the constant, so
// there only the product id is really tested.
bool isKestroOneProduct(int32_t vid, int32_t pid) {
    return vid == kVendorId && (pid == kKestroOneVx15 || pid == kKestroOneVx25);
}

// An unknown state gives no report, which _setKestroLedState turns into false without writing
// anything.
std::optional<KestroKeypadReport> ledReportOf(int state) {
    switch (state) {
        case KESTRO_LED_NORMAL:
            return zd_Kestro_Usb_LedOffReport(kAllLeds);
        case KESTRO_LED_SELECTED:
            return zd_Kestro_Usb_LedOnReport(0, 0);
        case KESTRO_LED_ERROR:
            return zd_Kestro_Usb_LedOnReport(kErrorLed, 0);
        default:
            return std::nullopt;
    }
}

}  // namespace

// A KestroOne is opened by the interface path found in the search, the disk-type dongles by the
// volume they show. The range test on the type relies on the order of the enumerators, so a new
// one placed between KestroWW and KestroLA would be taken in too. The caller owns the handle; the
// callers here put it straight into a HidDeviceHandle, which closes it on every return.
hid_device* MainWindow::_openKestroHidPort(const KestroDeviceInfoTag& device) {
    if (device.type == KestroDeviceType::KestroOne && !device.devicePath.isEmpty()) {
        if (!isKestroOneProduct(kVendorId, device.pid)) {
            return nullptr;
        }
        // The bytes need a named variable because the open call receives only a pointer into them.
        const QByteArray path = device.devicePath.toLatin1();
        return hid_openForReportSizeAndDevicePathForWin(kVendorId, device.pid, kWifiReportSize,
                                                        kWifiReportSize, path.constData());
    }
    if (device.type >= KestroDeviceType::KestroWW && device.type <= KestroDeviceType::KestroLA &&
        !device.diskPath.isEmpty()) {
        return kestro_openBehindVolume(device.vid, device.pid, device.diskPath, kWifiReportSize);
    }
    return nullptr;
}

// Must run before anything that asks _isSupportSettingsLock, since that decides from the name and
// version filled in here. The name is cleared first so that a rescan never keeps an old one, and
// both requests go through one open port.
bool MainWindow::_getKestroModelAndVersion(KestroDeviceInfoTag& device) {
    device.modelName.clear();
    const HidDeviceHandle port(_openKestroHidPort(device));
    if (!port) {
        return false;
    }
    WifiFrame request;
    zd_WifiFrame_EncodeEmpty(request.data(), ZD_WIFI_FAMILY_SYSTEM, ZD_WIFI_FUNC_MODULE_NAME);
    // The callback returns true to end the wait and false to keep waiting for another reply. Here
    // a reply that cannot be decoded also ends it, leaving the name empty.
    WifiExchangeEnd end = kestroWifiExchange(port.get(), request.data(), [&](const auto& reply) {
        const uint8_t* bytes = nullptr;
        uint32_t count = 0;
        if (!zd_WifiFrame_DecodeResultBytes(&reply, &bytes, &count)) {
            qCDebug(mendorUiLog, "_getKestroModelAndVersion : device model get failed");
            return true;
        }
        const auto* text = reinterpret_cast<const char*>(bytes);
        // The length stops at the first zero byte but never passes the count. Six bytes holding
        // VX10 and two zeros give the four-character name VX10, which the exact comparisons in
        // _isSupportSettingsLock need.
        device.modelName = QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, count)));
        qCDebug(mendorUiLog) << "_getKestroModelAndVersion : model=" << device.modelName;
        return true;
    });
    if (end == WifiExchangeEnd::PortFailed) {
        qCDebug(mendorUiLog, "_getKestroModelAndVersion : device model get port failed");
    }
    // One test covers a failed port, no reply in time, an undecodable reply and a blank name. The
    // version is not asked for without a name.
    if (device.modelName.isEmpty()) {
        return false;
    }
    bool versionRead = false;
    zd_WifiFrame_EncodeEmpty(request.data(), ZD_WIFI_FAMILY_SYSTEM, ZD_WIFI_FUNC_SYSTEM_VERSION);
    end = kestroWifiExchange(port.get(), request.data(), [&](const auto& reply) {
        if (!zd_WifiFrame_DecodeSystemVersion(&reply, device.version.data())) {
            qCDebug(mendorUiLog, "_getKestroModelAndVersion : device version get failed");
            return true;
        }
        qCDebug(mendorUiLog, "_getKestroModelAndVersion : device version=%d.%d.%d.%d",
                device.version[0], device.version[1], device.version[2], device.version[3]);
        // Set only after a successful decode, so a timeout or a bad reply returns false.
        versionRead = true;
        return true;
    });
    if (end == WifiExchangeEnd::PortFailed) {
        qCDebug(mendorUiLog, "_getKestroModelAndVersion : device version get port failed");
    }
    return versionRead;
}

bool MainWindow::_isSupportSettingsLock(const KestroDeviceInfoTag& device) {
    if (device.modelName == QLatin1String("VX10") || device.modelName == QLatin1String("VX15")) {
        return device.version[kVersionFourthByte] > kFirstGenerationLockFirmware;
    }
    return device.modelName == QLatin1String("VX20") || device.modelName == QLatin1String("VX25");
}

// An item answer for another item is no answer to this request: the wait goes on. Any other
// answer ends it: the lock value read, or none the tool can use (an error answer, with or
// without the item's name, or a value of no known form).
MainWindow::DeviceLockRead MainWindow::_readSettingsLockFromDevice(KestroDeviceInfoTag& device) {
    if (!_isSupportSettingsLock(device)) {
        return DeviceLockRead::NoAnswer;
    }
    const HidDeviceHandle port(_openKestroHidPort(device));
    if (!port) {
        return DeviceLockRead::NoAnswer;
    }
    WifiFrame request;
    zd_WifiFrame_EncodeGetGeneralData(request.data(),
                                      reinterpret_cast<const uint8_t*>(kSettingsLockItemName),
                                      kSettingsLockItemNameLength);
    // This start value stands unless a usable or unusable answer arrives, so a timeout and a
    // failed port both come out as NoAnswer.
    DeviceLockRead outcome = DeviceLockRead::NoAnswer;
    const WifiExchangeEnd end =
        kestroWifiExchange(
            port.get(), request.data(), [&](const auto& reply) {
                tZd_WifiFrame_GeneralDataReply item;
                zd_WifiFrame_DecodeGeneralData(&reply, &item);
                if (item.kind == ZD_WIFI_GENERAL_DATA_ITEM) {
                    if (!isSettingsLockItemName(item.name, item.nameLen)) {
                        return false;
                    }
                    if (const auto lock = settingsLockFromItemValue(item.data, item.dataLen)) {
                        // The record's lock changes only once the value has been parsed. On every
                        // other outcome it stays as it was, which _getKestroPassword relies on
                        // when it writes the record's state after Unreadable.
                        device.bIsLocked = lock->locked;
                        device.password = lock->password;
                        outcome = DeviceLockRead::Read;
                        return true;
                    }
                }
                // Reached both by a reply that is not an item and by the right item with an
                // unparsable value. The log line names the device and leaves the value out.
                qCDebug(mendorUiLog)
                    << "_getWifiSettingProtectionStateFromDevice : get pw get failed => "
                    << _getDeviceDisplayName(device);
                outcome = DeviceLockRead::Unreadable;
                return true;
            });
    if (end == WifiExchangeEnd::PortFailed) {
        qCDebug(mendorUiLog)
            << "_getWifiSettingProtectionStateFromDevice : get pw get port failed => "
            << _getDeviceDisplayName(device);
    }
    return outcome;
}

// Folds Unreadable and NoAnswer into false. _getKestroPassword calls the three-way read instead,
// because it may write to the dongle after the first but not after the second.
bool MainWindow::_getWifiSettingProtectionStateFromDevice(KestroDeviceInfoTag& device) {
    return _readSettingsLockFromDevice(device) == DeviceLockRead::Read;
}

// True means the dongle itself confirmed the save with result 0; sending the request is not
// enough.
bool MainWindow::_setWifiSettingProtectionStateToDevice(KestroDeviceInfoTag& device) {
    if (!_isSupportSettingsLock(device)) {
        return false;
    }
    const HidDeviceHandle port(_openKestroHidPort(device));
    if (!port) {
        return false;
    }
    const QByteArray value = settingsLockItemValue(device.password);
    // The flag is derived from the password and never set apart from it: an empty password means
    // unlocked, any other means locked. It changes before the exchange, so callers must go by the
    // return value to know what the dongle holds.
    device.bIsLocked = !device.password.isEmpty();
    WifiFrame request;
    // The encoder can refuse the value, in which case nothing is sent.
    if (zd_WifiFrame_EncodeSaveGeneralData(
            request.data(), reinterpret_cast<const uint8_t*>(kSettingsLockItemName),
            kSettingsLockItemNameLength, reinterpret_cast<const uint8_t*>(value.constData()),
            static_cast<uint32_t>(value.size())) != ZD_WIFI_FRAME_OK) {
        return false;
    }
    bool saved = false;
    const WifiExchangeEnd end =
        kestroWifiExchange(port.get(), request.data(), [&](const auto& reply) {
            uint8_t result = 0;
            uint32_t errCode = 0;
            const uint8_t* name = nullptr;
            uint32_t nameLen = 0;
            if (!zd_WifiFrame_DecodeSaveGeneralDataName(&reply, &result, &errCode, &name,
                                                        &nameLen) ||
                !isSettingsLockItemName(name, nameLen)) {
                // Unlike the read, a reply that cannot be decoded does not end the wait here. Only
                // a reply carrying this item's name counts, whether its result is success or
                // failure.
                return false;
            }
            saved = result == 0;
            if (!saved) {
                qCDebug(mendorUiLog)
                    << "_setWifiSettingProtectionStateToDevice : save pw get failed => "
                    << _getDeviceDisplayName(device);
            }
            return true;
        });
    if (end == WifiExchangeEnd::PortFailed) {
        qCDebug(mendorUiLog)
            << "_setWifiSettingProtectionStateToDevice : save pw get port failed => "
            << _getDeviceDisplayName(device);
    }
    return saved;
}

// Tries the places a lock can be in a fixed order: an existing database, then the dongle, then a
// new database. The database comes first because a lock set under older firmware still sits there
// after the dongle gains its own. False means the lock could not be settled.
bool MainWindow::_getKestroPassword(KestroDeviceInfoTag& device) {
    const bool lockable = CSystemUtil::getInstance()->isLockableDeviceType(device.type);
    const bool supported = _isSupportSettingsLock(device);
    QString databasePath;
    // Fills the path and, when a database file exists, opens it and loads its lock into the
    // record. The branches below depend on both.
    _zraUsbSettingInit(device, databasePath);
    if (device.database != nullptr && device.database->isOpen()) {
        if (!supported) {
            // The lock was loaded from the database just above, and this dongle cannot keep it
            // itself.
            return true;
        }
        // The dongle takes over the lock; the database has served its time.
        if (!_setWifiSettingProtectionStateToDevice(device)) {
            // The database file is left in place, so the lock is not lost and the next scan can
            // try the move again.
            return false;
        }
        // Deleted only after the dongle has confirmed the save; the other order could leave the
        // lock stored nowhere.
        _removeUsbDbFile(device, databasePath);
        return true;
    }
    if (supported) {
        switch (_readSettingsLockFromDevice(device)) {
            case DeviceLockRead::Read:
                return true;
            case DeviceLockRead::Unreadable:
                // The dongle answered without a lock the tool can use (a fresh dongle has no
                // item): it is given the record's state, which is the lock off.
                return _setWifiSettingProtectionStateToDevice(device);
            case DeviceLockRead::NoAnswer:
                // A lock that could not be read is never overwritten: the dongle stays out of
                // the list.
                return false;
        }
    }
    // Only dongles without their own lock and without an open database get here. The new database
    // receives the record's current lock; with an empty path none is created, yet the result is
    // still true.
    if (lockable) {
        _restartUsbDbSetting(device, databasePath);
        return true;
    }
    return false;
}

bool MainWindow::_setKestroPassword(KestroDeviceInfoTag& device) {
    if (!CSystemUtil::getInstance()->isLockableDeviceType(device.type)) {
        // A type that cannot be locked has nothing to store, which counts as success.
        return true;
    }
    if (_isSupportSettingsLock(device)) {
        if (!_setWifiSettingProtectionStateToDevice(device)) {
            qCDebug(mendorUiLog) << "_setKestroPassword : device update failed => "
                                 << _getDeviceDisplayName(device);
            return false;
        }
        return true;
    }
    // This path reopens a database but does not create one; creation belongs to the scan, in
    // _getKestroPassword.
    if (device.database == nullptr || !device.database->ensureOpen()) {
        qCDebug(mendorUiLog) << "_setKestroPassword : database can't open => "
                             << _getDeviceDisplayName(device);
        return false;
    }
    // The dongle branch gets this flag from _setWifiSettingProtectionStateToDevice, so the
    // database branch has to derive it itself. An empty password is stored as 0 with an empty
    // text.
    device.bIsLocked = !device.password.isEmpty();
    if (!device.database->updateLock(device.bIsLocked ? 1 : 0, device.password)) {
        qCDebug(mendorUiLog) << "_setKestroPassword : database update failed => "
                             << _getDeviceDisplayName(device);
        return false;
    }
    return true;
}

bool MainWindow::_setKestroLedState(const KestroDeviceInfoTag& device, int state) {
    // Reported as success without opening a port.
    if (device.type == KestroDeviceType::USB) {
        return true;
    }
    const std::optional<KestroKeypadReport> report = ledReportOf(state);
    HidDeviceHandle port;
    if (device.type == KestroDeviceType::KestroOne) {
        if (device.devicePath.isEmpty() || !isKestroOneProduct(device.vid, device.pid)) {
            return false;
        }
        const QByteArray path = device.devicePath.toLatin1();
        // The record's path names the Wi-Fi interface, but LED reports go to the keypad interface
        // of the same composite device, so that one is searched for starting from the path.
        port.reset(hid_openForReportSizeAndHidCompositeForWin(
            kVendorId, device.pid, kKeypadReportSize, kKeypadReportSize, path.constData(),
            kSearchDepth, kSearchDepth));
    } else if (!device.diskPath.isEmpty()) {
        if (device.type == KestroDeviceType::Kestro) {
            const QByteArray root = device.diskPath.toLatin1();
            // This type is opened with the fixed keypad product id, not with the ids in the
            // record.
            port.reset(hid_openForReportSizeAndHubForWin(
                kVendorId, kKestroKeypad, kKeypadReportSize, kKeypadReportSize, root.constData(),
                kSearchDepth, kSearchDepth));
        } else {
            port.reset(kestro_openBehindVolume(device.vid, device.pid, device.diskPath,
                                               kKeypadReportSize));
        }
    }
    // A missing volume path, a failed open and an unknown state all end here, before the report is
    // dereferenced.
    if (!port || !report) {
        return false;
    }
    // hid_write returns the number of bytes written or -1, so a short write counts as failure too.
    return hid_write(port.get(), reinterpret_cast<const unsigned char*>(&*report),
                     kKeypadReportSize) == static_cast<int>(kKeypadReportSize);
}

// The search returns a linked list for each product id, which this method owns and frees while
// copying it into records. All VX15 devices come before the VX25 ones.
QList<KestroDeviceInfoTag> MainWindow::_searchKestroOneDevice() {
    QList<KestroDeviceInfoTag> devices;
    for (const int32_t product : {kKestroOneVx15, kKestroOneVx25}) {
        hid_path_serial_info* node = hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(
            kVendorId, static_cast<unsigned short>(product), kWifiReportSize, kWifiReportSize,
            kSearchDepth);
        while (node != nullptr) {
            KestroDeviceInfoTag device;
            device.driveLetter = 'A';
            device.vid = kVendorId;
            device.pid = product;
            // Latin-1 here matches toLatin1 at opening, so the path goes back byte for byte. A
            // null path becomes empty, and such a record cannot be opened later.
            device.devicePath = QString::fromLatin1(node->path != nullptr ? node->path : "");
            device.serialNumber =
                QString::fromLatin1(node->serialNumber != nullptr ? node->serialNumber : "");
            devices.append(device);
            // Must be read before the node is freed. The two strings are separate allocations, and
            // the record already holds its own copies.
            hid_path_serial_info* const next = node->next;
            std::free(node->path);
            std::free(node->serialNumber);
            std::free(node);
            node = next;
        }
    }
    return devices;
}

QString MainWindow::_getDeviceDisplayName(const KestroDeviceInfoTag& device) {
    return kestroDeviceDisplayName(device);
}

QString MainWindow::_getKestroProductName(KestroDeviceType type) {
    switch (type) {
        case KestroDeviceType::KestroWW:
        case KestroDeviceType::KestroLA:
            return CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_KESTRO_X);
        case KestroDeviceType::KestroEMEA:
            return CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_KESTRO_ZIVE);
        case KestroDeviceType::KestroOne:
            return CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_KESTRO_ONE);
        default:
            return CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_KESTRO);
    }
}
