// What an install row reads from its volume before an update: the application folder that
// WinAppPath names, the writability probe, the streaming application's version through zra.ini;
// and how the install thread's phases move the row's bar.
#include "device_update_rules.h"
#include "core/platform_paths.h"
#include "install_thread_fixture.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;

// The text as the volume keeps it: UTF-16, little-endian, ended by a zero character.
std::string utf16(const std::string& text) {
    // Works for ASCII only, as each character just gets a zero high byte: "a" gives 61 00, then 00
    // 00 for the end. The junk behind the terminator would show up in the path if a reader went on
    // past it.
    std::string bytes;
    for (char character : text + '\0') {
        bytes += character;
        bytes += '\0';
    }
    return bytes + "junk";
}

// The marker line alone, without the "#!" line of standInExecutable: these programs are only read
// for their version.
std::string versioned(const char* version) {
    return std::string("# KESTRO-VERSIONINFO FileVersion=") + version + " Translation=0409:04b0\n";
}

// Each test starts with a USB stick plugged in as E:. A table test calls refill for every row,
// which empties the volume first, so no file of an earlier row can decide a later one.
class DeviceUpdateRulesTest : public InstallThreadTest {
  protected:
    void SetUp() override { plug(Shape::UsbStick, "E"); }
    void refill(const FileTree& files) {
        fs::remove_all(volume("E"));
        writeTree(volume("E"), files);
    }
};

TEST_F(DeviceUpdateRulesTest, ApplicationFolderIsWhereWinAppPathLeadsOnTheVolume) {
    struct Case {
        const char* name;
        FileTree files;
        const char* folder;
    };
    // Only a path to a file that exists on the volume moves the folder away from the root; the
    // other rows all expect "E:/". The paths are written with backslashes, and the answer is
    // expected with forward slashes and one at the end.
    const Case cases[] = {
        {"no WinAppPath", {}, "E:/"},
        {"names a file",
         {{".Configure/WinAppPath", utf16("Apps\\zra\\Launch Velmo.exe")},
          {"Apps/zra/Launch Velmo.exe", "x"}},
         "E:/Apps/zra/"},
        {"names a missing file", {{".Configure/WinAppPath", utf16("Apps\\gone.exe")}}, "E:/"},
        {"leaves the volume", {{".Configure/WinAppPath", utf16("..\\..\\outside\\a.exe")}}, "E:/"},
        {"absolute", {{".Configure/WinAppPath", utf16("C:\\Windows\\a.exe")}}, "E:/"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        refill(test.files);
        EXPECT_EQ(readApplicationFolder(QStringLiteral("E:\\")), QLatin1String(test.folder));
    }
}

TEST_F(DeviceUpdateRulesTest, WritabilityProbeLeavesNothingBehind) {
    struct Case {
        const char* name;
        int32_t vid;
        int32_t pid;
        bool writeProtected;
        bool withConfigure;
        bool writable;
    };
    // The two rows with write protection differ in their ids: the same flag makes the stick
    // unwritable but leaves the 0x05DD/0xE012 dongle writable. So the answer has to depend on vid
    // and pid, not on the volume's state alone.
    const Case cases[] = {
        {"stick", 0x0781, 0x5567, false, true, true},
        {"stick without .Configure", 0x0781, 0x5567, false, false, true},
        {"write-protected stick", 0x0781, 0x5567, true, true, false},
        {"write-protected second-generation dongle", 0x05DD, 0xE012, true, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The starting tree doubles as the expected one afterwards. Without .Configure it is
        // empty, so a probe that created that folder and left it would fail the comparison just as
        // a forgotten probe file would.
        const FileTree before = test.withConfigure ? FileTree{{".Configure/", ""}} : FileTree{};
        refill(before);
        // Set for every row, also when false, so that protection from the row before does not
        // linger.
        machine_.builder().volumeState("E:", test.writeProtected).save();
        EXPECT_EQ(isVolumeWritable(test.vid, test.pid, QStringLiteral("E:\\")), test.writable);
        EXPECT_EQ(readTree(volume("E")), before);
    }
}

TEST_F(DeviceUpdateRulesTest, ZraVersionIsReadFromTheProgramZraIniNames) {
    struct Case {
        const char* name;
        FileTree files;
        const char* version;
    };
    // The nwjs path counts from the root of the volume. The second row holds a versioned program
    // but no zra.ini, which shows that the program is not looked for at a usual place. Whatever
    // breaks the chain from ini to program to version gives an empty string.
    const Case cases[] = {
        {"named program",
         {{"zra.ini", "[ZRA]\nnwjs=Apps/zra.exe\n"}, {"Apps/zra.exe", versioned("3.9.1")}},
         "3.9.1"},
        {"no zra.ini", {{"Apps/zra.exe", versioned("3.9.1")}}, ""},
        {"program missing", {{"zra.ini", "[ZRA]\nnwjs=Apps/zra.exe\n"}}, ""},
        {"program without version", {{"zra.ini", "[ZRA]\nnwjs=zra.exe\n"}, {"zra.exe", "x"}}, ""},
        {"path off the volume", {{"zra.ini", "[ZRA]\nnwjs=../../zra.exe\n"}}, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        refill(test.files);
        EXPECT_EQ(readZraVersionFromDevice(QStringLiteral("E:\\")), QLatin1String(test.version));
    }
}

// An empty installed version counts as older than any package here, which fits the empty string
// readZraVersionFromDevice gives when it finds none. 3.10.0 against 3.9.1 needs the parts compared
// as numbers, since as text "3.10.0" sorts first. An equal version needs no package.
TEST(DeviceUpdateDecisionTest, PackageIsNeededWhenNewer) {
    EXPECT_TRUE(isPackageNewer(QString(), QStringLiteral("1.0.0")));
    EXPECT_TRUE(isPackageNewer(QStringLiteral("3.9.1"), QStringLiteral("4.0.1")));
    EXPECT_TRUE(isPackageNewer(QStringLiteral("3.9.1"), QStringLiteral("3.10.0")));
    EXPECT_FALSE(isPackageNewer(QStringLiteral("3.9.1"), QStringLiteral("3.9.1")));
    EXPECT_FALSE(isPackageNewer(QStringLiteral("4.0.1"), QStringLiteral("3.9.9")));
}

TEST(DeviceUpdateDecisionTest, PhasesMoveTheBar) {
    struct Case {
        const char* name;
        ProgressMapping mapping;
        int phase;
        int count;
        int total;
        int perMille;
    };
    // The two VX20 mappings differ only in the last field, so their rows show what firmware does
    // to the bar: the same 1 of 2 in phase 3 gives 150 with it and 250 without.
    const ProgressMapping kestroOne{2, false, true, true};
    const ProgressMapping vx20Firmware{0, true, true, true};
    const ProgressMapping vx20{0, true, true, false};
    const ProgressMapping vx10Firmware{0, false, true, true};
    const ProgressMapping stick{0, false, false, false};
    // The values fit phases that each fill a stretch of the bar in proportion to count / total.
    // For VX10 with firmware these would be 0 to 300, 300 to 800 and 800 to 1000, so half of
    // copying is 300 + 250 = 550. For the stick, copying runs from 300 to 1000, and half is 650. A
    // total of 0 must give a full bar instead of a division by zero.
    const Case cases[] = {
        {"KestroOne waiting", kestroOne, 2, 1, 4, 250},
        {"KestroOne copying counts nothing", kestroOne, 1, 5, 10, 0},
        {"VX20 sending with firmware", vx20Firmware, 3, 1, 2, 150},
        {"VX20 waiting with firmware", vx20Firmware, 4, 1, 2, 650},
        {"VX20 sending", vx20, 3, 1, 2, 250},
        {"VX20 waiting", vx20, 4, 1, 2, 750},
        {"VX10 removing", vx10Firmware, 0, 1, 2, 150},
        {"VX10 copying", vx10Firmware, 1, 1, 2, 550},
        {"VX10 waiting", vx10Firmware, 2, 1, 2, 900},
        {"stick copying", stick, 1, 5, 10, 650},
        {"stick copying done", stick, 1, 3, 3, 1000},
        {"nothing to count", stick, 1, 0, 0, 1000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(progressPerMille(test.mapping, test.phase, test.count, test.total),
                  test.perMille);
    }
}

}  // namespace
}  // namespace kestro::test
