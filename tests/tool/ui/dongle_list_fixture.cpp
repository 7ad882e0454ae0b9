#include "dongle_list_fixture.h"

#include "device_identity_api.h"
#include "mendor_test_application.h"

namespace kestro::test {

namespace fs = std::filesystem;

// The test program lies outside every drive of the machine: the binding cannot make its folder
// the current folder, so the tests start there, where the library is.
void DongleListTest::SetUpTestSuite() {
    fs::current_path(fs::canonical("/proc/self/exe").parent_path());
    ASSERT_TRUE(CDeviceIdentityApi::getInstance()->isLoaded());
    ensureWidgetApplication();
}

void DongleListTest::SetUp() {
    // The real pace: each exchange waits one second for its answer, which a busy computer must
    // be given to serve the dongle stand-in.
    machine_.builder().save();
    window_ = std::make_unique<MainWindow>();
}

dongle::DongleFirmware* DongleListTest::plug(machine::Shape shape, const std::string& drive,
                                             dongle::WifiSetup setup) {
    return dongles_.plug(machine_, shape, drive, std::move(setup));
}

QList<KestroDeviceInfoTag> DongleListTest::listDevices() {
    QList<KestroDeviceInfoTag> devices = CDeviceIdentityApi::getInstance()->getUsbDiskDeviceList();
    for (KestroDeviceInfoTag& device : devices) {
        device.type = kestroDeviceTypeOf(device.vid, device.pid);
        device.diskPath = QStringLiteral("%1:\\").arg(QChar::fromLatin1(device.driveLetter));
    }
    for (KestroDeviceInfoTag device : window_->_searchKestroOneDevice()) {
        device.type = KestroDeviceType::KestroOne;
        devices.append(device);
    }
    return devices;
}

KestroDeviceInfoTag DongleListTest::device(const std::string& driveOrSerial) {
    for (const KestroDeviceInfoTag& device : listDevices()) {
        if (std::string(1, device.driveLetter) == driveOrSerial ||
            (device.type == KestroDeviceType::KestroOne &&
             device.serialNumber.toStdString() == driveOrSerial)) {
            return device;
        }
    }
    ADD_FAILURE() << "no device " << driveOrSerial;
    return {};
}

std::optional<std::string> DongleListTest::lockItem(const dongle::DongleFirmware& dongle) {
    const auto value = dongle.wifi()->generalData("WIFI_PROTECTION");
    return value ? std::optional(std::string(value->begin(), value->end())) : std::nullopt;
}

fs::path DongleListTest::volume(const std::string& drive) {
    return machine_.builder().machine().driveFolder(drive[0]);
}

}  // namespace kestro::test
