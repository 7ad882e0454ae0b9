// Interface enumeration and the device tree as SetupAPI and the configuration manager give them.
#include <windows.h>

#include <cfgmgr32.h>
#include <hidclass.h>
#include <setupapi.h>
#include <winioctl.h>

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;

namespace {

class SetupApiTest : public ::testing::Test {
  protected:
    SetupApiTest() {
        machine_.builder()
            .add(km::Shape::Kestro, {.drive = "E:", .serial = "KS1"})
            .add(km::Shape::SataDisk, {.drive = "D:", .serial = "SATA1"});
        // saved_ only points at the machine that save() returned and owns nothing; the tests read
        // nodes, IDs and parents through it.
        saved_ = &machine_.builder().save();
    }

    // The caller must release the set with SetupDiDestroyDeviceInfoList. Failure is
    // INVALID_HANDLE_VALUE, not null. DIGCF_DEVICEINTERFACE makes the GUID count as an interface
    // class; without it the call would take it for a setup class.
    HDEVINFO interfaces(const GUID& interfaceClass) {
        return SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr,
                                    DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    }

    // Every interface of the class: its path and its devnode.
    std::vector<std::pair<std::string, DEVINST>> listed(const GUID& interfaceClass) {
        std::vector<std::pair<std::string, DEVINST>> found;
        HDEVINFO set = interfaces(interfaceClass);
        EXPECT_NE(set, INVALID_HANDLE_VALUE);
        // No count is known beforehand, so the loop ends at the first index that fails. Any error
        // other than ERROR_NO_MORE_ITEMS is reported and ends the loop too.
        for (DWORD index = 0;; ++index) {
            SP_DEVICE_INTERFACE_DATA data{};
            data.cbSize = sizeof data;
            if (!SetupDiEnumDeviceInterfaces(set, nullptr, &interfaceClass, index, &data)) {
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
                break;
            }
            DWORD needed = 0;
            // Without a buffer the call has to fail, but it stores the number of bytes it wants in
            // needed.
            EXPECT_FALSE(
                SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &needed, nullptr));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
            // ULONGLONG elements give the structure 8-byte alignment, and the division rounds up:
            // 61 bytes become 8 elements, which is 64 bytes.
            std::vector<ULONGLONG> buffer((needed + 7) / 8);
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
            // This is the size of the fixed structure, not of the buffer; the buffer's size
            // travels separately as needed.
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
            SP_DEVINFO_DATA device{};
            device.cbSize = sizeof device;
            EXPECT_TRUE(
                SetupDiGetDeviceInterfaceDetailA(set, &data, detail, needed, nullptr, &device));
            // The wanted size counts from the path's offset, not from sizeof, which includes
            // padding. With the offset at 4, a path of 40 characters needs 4 + 40 + 1 = 45 bytes.
            EXPECT_EQ(needed, offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) +
                                  std::string(detail->DevicePath).size() + 1);
            // The path is copied into a string here because buffer ends with this turn of the
            // loop. The devnode number is used by the tests after the set is destroyed.
            found.emplace_back(detail->DevicePath, device.DevInst);
        }
        EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
        return found;
    }

    std::string instanceIdOf(DEVINST devInst) {
        // MAX_DEVICE_ID_LEN leaves out the NUL, hence the extra character. The array starts
        // zeroed, so it reads as an empty string if a failing call writes nothing.
        char id[MAX_DEVICE_ID_LEN + 1] = {};
        EXPECT_EQ(CM_Get_Device_IDA(devInst, id, sizeof id, 0), static_cast<CONFIGRET>(CR_SUCCESS));
        return id;
    }

    kestro::test::TemporaryMachine machine_;
    const km::Machine* saved_;
};

TEST_F(SetupApiTest, DiskInterfacesOpenAndTellTheirDeviceNumbers) {
    std::set<DWORD> numbers;
    for (const auto& [path, devInst] : listed(GUID_DEVINTERFACE_DISK)) {
        // Desired access 0 is enough to query a device; neither reading nor writing its content is
        // asked for.
        HANDLE disk = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(disk, INVALID_HANDLE_VALUE) << path;
        STORAGE_DEVICE_NUMBER number{};
        DWORD returned = 0;
        ASSERT_TRUE(DeviceIoControl(disk, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                    sizeof number, &returned, nullptr));
        EXPECT_EQ(number.PartitionNumber, 0u);  // the whole disk
        // Sets make the comparison independent of the order in which the interfaces are listed.
        numbers.insert(number.DeviceNumber);
        CloseHandle(disk);
    }
    std::set<DWORD> expected;
    for (const km::Node& node : saved_->nodes()) {
        if (node.kind == km::NodeKind::Disk) {
            expected.insert(node.deviceNumber);
        }
    }
    EXPECT_EQ(numbers, expected);
}

TEST_F(SetupApiTest, HidInterfacesListTheMachinesHidNodes) {
    const auto hid = listed(GUID_DEVINTERFACE_HID);
    ASSERT_EQ(hid.size(), 1u);  // the plain dongle's keypad
    // The size check above must come first, because front() on an empty list is undefined.
    const km::Node* keypad = saved_->find(machine_.builder().plugged().front().hidIds.front());
    EXPECT_EQ(hid.front().first, keypad->hidPath);
    EXPECT_EQ(instanceIdOf(hid.front().second), keypad->instanceId);
}

TEST_F(SetupApiTest, ParentsLeadFromTheDiskToItsUsbDevice) {
    const km::Node* disk = saved_->find(machine_.builder().plugged().front().diskId);
    const km::Node* device = saved_->parentOf(*disk);
    for (const auto& [path, devInst] : listed(GUID_DEVINTERFACE_DISK)) {
        // The SATA disk is listed under the same class, so the dongle's disk is picked out by its
        // instance ID.
        if (instanceIdOf(devInst) != disk->instanceId) {
            continue;
        }
        DEVINST parent = 0;
        ASSERT_EQ(CM_Get_Parent(&parent, devInst, 0), static_cast<CONFIGRET>(CR_SUCCESS));
        EXPECT_EQ(instanceIdOf(parent), device->instanceId);

        // The driver key: a size query first, then the value with its NUL.
        ULONG size = 0;
        EXPECT_EQ(
            CM_Get_DevNode_Registry_PropertyA(parent, CM_DRP_DRIVER, nullptr, nullptr, &size, 0),
            static_cast<CONFIGRET>(CR_BUFFER_SMALL));
        EXPECT_EQ(size, device->driverKey.size() + 1);
        // size still holds the answer of the query above and serves as the capacity for the second
        // call. It counts the NUL, so key is one character longer than the text.
        std::string key(size, '\0');
        ULONG type = 0;
        EXPECT_EQ(
            CM_Get_DevNode_Registry_PropertyA(parent, CM_DRP_DRIVER, &type, key.data(), &size, 0),
            static_cast<CONFIGRET>(CR_SUCCESS));
        EXPECT_EQ(type, static_cast<ULONG>(REG_SZ));
        // Compared as C strings, since key carries the NUL inside its length and would differ from
        // driverKey as a std::string.
        EXPECT_STREQ(key.c_str(), device->driverKey.c_str());

        // Room for seven characters and a NUL. An instance ID that does not fit must give
        // CR_BUFFER_SMALL, not a shortened ID.
        char tooSmall[8];
        EXPECT_EQ(CM_Get_Device_IDA(parent, tooSmall, sizeof tooSmall, 0),
                  static_cast<CONFIGRET>(CR_BUFFER_SMALL));
        // Only a matching disk gets this far; if the loop runs out instead, the test fails below.
        return;
    }
    FAIL() << "the dongle's disk was not listed";
}

TEST_F(SetupApiTest, TopOfTheTreeHasNoParent) {
    for (const auto& [path, devInst] : listed(GUID_DEVINTERFACE_DISK)) {
        DEVINST node = devInst;
        DEVINST parent = 0;
        int steps = 0;
        while (CM_Get_Parent(&parent, node, 0) == CR_SUCCESS) {
            node = parent;
            // Steps 1 to 9 pass and the tenth fails, so a parent chain that loops cannot hang the
            // test.
            ASSERT_LT(++steps, 10) << path;
        }
        // The loop condition throws its error code away, so the call is repeated on the topmost
        // node to look at it.
        EXPECT_EQ(CM_Get_Parent(&parent, node, 0), static_cast<CONFIGRET>(CR_NO_SUCH_DEVNODE));
        // Before that call parent still held the topmost node, so zero shows that the failing call
        // clears its output.
        EXPECT_EQ(parent, 0u);
    }
}

// One row holds two right sizes and one wrong one, so the refusal can be put down to a single
// field.
struct BadSizeCase {
    const char* name;
    DWORD interfaceDataSize;
    DWORD detailSize;  // the cbSize written into the detail structure
    DWORD devInfoSize;
};

// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes
// of the structure.
void PrintTo(const BadSizeCase& c, std::ostream* os) {
    *os << c.name;
}

class BadStructureSizeTest : public SetupApiTest,
                             public ::testing::WithParamInterface<BadSizeCase> {};

// cbSize must be the size of the structure on this platform (the detail's is 8 on x64, 5 on
// x86).
TEST_P(BadStructureSizeTest, IsRefusedAsAnInvalidUserBuffer) {
    HDEVINFO set = interfaces(GUID_DEVINTERFACE_DISK);
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_DISK, 0, &data));
    // Changed only after the enumeration, which itself needs the right size to fill data.
    data.cbSize = GetParam().interfaceDataSize;

    // 128 elements of 8 bytes are the 1024 bytes passed below, so the buffer's size does not
    // depend on the case.
    std::vector<ULONGLONG> buffer(128);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    detail->cbSize = GetParam().detailSize;
    SP_DEVINFO_DATA device{};
    device.cbSize = GetParam().devInfoSize;
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, 1024, nullptr, &device));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
    SetupDiDestroyDeviceInfoList(set);
}

// 5 and 28 are the sizes these structures have on x86, where pointers take 4 bytes. On x64 the
// detail is 8 bytes and the other two are 32.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BadStructureSizeTest,
    ::testing::Values(BadSizeCase{"DetailOfX86", sizeof(SP_DEVICE_INTERFACE_DATA), 5,
                                  sizeof(SP_DEVINFO_DATA)},
                      BadSizeCase{"DevInfoData", sizeof(SP_DEVICE_INTERFACE_DATA), 8, 28},
                      BadSizeCase{"InterfaceData", 28, 8, sizeof(SP_DEVINFO_DATA)}),
    [](const auto& info) { return info.param.name; });

TEST_F(SetupApiTest, DestroyedSetIsNoLongerUsable) {
    HDEVINFO set = interfaces(GUID_DEVINTERFACE_DISK);
    // set keeps its old value after this call; with the other arguments valid, the refusal below
    // must come from the handle.
    ASSERT_TRUE(SetupDiDestroyDeviceInfoList(set));
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_DISK, 0, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
