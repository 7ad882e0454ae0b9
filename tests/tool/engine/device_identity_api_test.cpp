// The identity binding and the drive scan, on simulated machines with dongles of every shape.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "device_identity_api.h"
#include "kestro_test/temporary_machine.h"

namespace {

namespace fs = std::filesystem;
using kestro::machine::Shape;

struct ScannedDevice {
    char driveLetter;
    int32_t vid;
    int32_t pid;
    std::string serialNumber;
    KestroDeviceType type;

    bool operator==(const ScannedDevice&) const = default;
};

std::vector<ScannedDevice> scan() {
    std::vector<ScannedDevice> scanned;
    for (const KestroDeviceInfoTag& device :
         CDeviceIdentityApi::getInstance()->getUsbDiskDeviceList()) {
        // Only the list page gives a type; the scan leaves every other field at its default.
        EXPECT_EQ(device.type, KestroDeviceType::USB);
        EXPECT_TRUE(device.diskPath.isEmpty());
        EXPECT_TRUE(device.modelName.isEmpty());
        scanned.push_back({device.driveLetter, device.vid, device.pid,
                           device.serialNumber.toStdString(),
                           kestroDeviceTypeOf(device.vid, device.pid)});
    }
    return scanned;
}

// The test program lies outside every drive of the simulated machines, so the binding cannot
// make its folder the current folder (mendor_program_test runs the tool from a drive): the tests
// start where the program's folder, with the library, is.
class DeviceIdentityApi : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        fs::current_path(fs::canonical("/proc/self/exe").parent_path());
        ASSERT_TRUE(CDeviceIdentityApi::getInstance()->isLoaded());
    }
};

TEST_F(DeviceIdentityApi, ScanListsTheUsbDisksInDriveOrder) {
    kestro::test::TemporaryMachine machine;
    machine.builder()
        .add(Shape::SataDisk, {.drive = "D:"})
        .add(Shape::KestroLaVx10, {.drive = "H:", .serial = "LA10"})
        .add(Shape::Kestro, {.drive = "E:", .serial = "PLAIN01"})
        .add(Shape::KestroOneVx25, {.serial = "ONE25"})
        .add(Shape::UsbStick, {.drive = "F:", .serial = "STICK7"})
        .add(Shape::KestroEmeaVx20, {.drive = "G:", .serial = "EMEA20", .behindHubs = 2})
        .add(Shape::KestroWwVx10, {.serial = "NODRIVE"})
        .save();
    const std::vector<ScannedDevice> scanned = scan();
    ASSERT_EQ(scanned.size(), 4u);
    EXPECT_EQ(scanned[0],
              (ScannedDevice{'E', 0x05DD, 0xE003, "PLAIN01", KestroDeviceType::Kestro}));
    EXPECT_EQ(scanned[1].driveLetter, 'F');
    EXPECT_NE(scanned[1].vid, 0x05DD);
    EXPECT_EQ(scanned[1].serialNumber, "STICK7");
    EXPECT_EQ(scanned[1].type, KestroDeviceType::USB);
    EXPECT_EQ(scanned[2],
              (ScannedDevice{'G', 0x05DD, 0xE013, "EMEA20", KestroDeviceType::KestroEMEA}));
    EXPECT_EQ(scanned[3], (ScannedDevice{'H', 0x05DD, 0xE008, "LA10", KestroDeviceType::KestroLA}));
}

TEST_F(DeviceIdentityApi, ScanOfAMachineWithoutUsbDisksIsEmpty) {
    kestro::test::TemporaryMachine machine;
    machine.builder().add(Shape::SataDisk, {.drive = "D:"}).add(Shape::KestroOneVx15).save();
    EXPECT_TRUE(scan().empty());
}

TEST_F(DeviceIdentityApi, DiskWithoutSerialNumberIsListedWithAnEmptyOne) {
    kestro::test::TemporaryMachine machine;
    machine.builder().add(Shape::KestroWwVx20, {.drive = "K:", .withoutSerial = true}).save();
    const std::vector<ScannedDevice> scanned = scan();
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0], (ScannedDevice{'K', 0x05DD, 0xE012, "", KestroDeviceType::KestroWW}));
}

}  // namespace
