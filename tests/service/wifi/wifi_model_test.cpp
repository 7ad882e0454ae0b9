// How the engine decides what it serves, one row per road: every mode, the product ids of every
// dongle model and of a stranger, the test hook file in the current folder, and a lookup that
// keeps failing, with the log lines each road writes.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console_capture.h"
#include "log/zd_log.h"
#include "mq/queue_dir.h"
#include "tessaro/error_codes.h"
#include "util/zd_util.h"
#include "wifi/wifi_link.h"
#include "wifi_engine_fixture.h"

namespace kestro::test {
namespace {

namespace km = kestro::machine;

// One row of the table. modelCases() fills the rows by position, so a member added or moved here
// shifts the values in each of them.
struct ModelCase {
    const char* name;
    int32_t mode;
    // Empty means that no device is plugged in and zd_Kestro_Wifi_Init gets a null model path.
    std::optional<km::Shape> device;  // on drive E:, its volume passed as the model path
    km::PlugOptions options;
    // Empty optional and empty string differ: the first leaves the file out, the second creates it
    // with no bytes, which still makes a test device.
    std::optional<std::string> testHook;  // content of "testKestroWifi" in the current folder
    int32_t result;
    int32_t model;
    bool wifi;
    bool testDevice;
    // Looked up as pieces of text, so an entry may stop before a part that varies, such as the
    // path after "model disk path = ".
    std::vector<std::string> lines;  // log lines, in this order
};

// GoogleTest finds this overload by its argument type and prints the row's name in a failure
// message instead of the bytes of the struct.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kPrefix = "zd_Kestro_Wifi_Init : ";

// Builds the 13 lines of a lookup without a model path: two about the absent path, ten for retry =
// 0 to 9, and the stop line after the eleventh failure. The text is compared byte for byte, so
// spelling and blanks have to stay as the engine writes them.
std::vector<std::string> failedLookupLines() {
    std::vector<std::string> lines = {kPrefix + "parameter isn't set model disk path\n",
                                      kPrefix + "no model disk path\n"};
    for (int retry = 0; retry <= 9; ++retry) {
        lines.push_back(kPrefix + "device info get failed, retry = " + std::to_string(retry) +
                        "\n");
    }
    lines.push_back(kPrefix + "device info get failed, rttry stop\n");
    return lines;
}

// The ids argument carries both numbers, because it is set in after "usb vid  = ". With "0x05dd,
// pid = 0xe005" and "WW" the second line ends in "usb vid  = 0x05dd, pid = 0xe005 \n" and the
// third in "device mode = WW \n". The hex digits must be lower case to match.
std::vector<std::string> usbLines(const std::string& ids, const std::string& mode) {
    return {kPrefix + "model disk path = ", kPrefix + "usb vid  = " + ids + " \n",
            kPrefix + "device mode = " + mode + " \n"};
}

// The engine and the log are reached through free functions and outlive a test body, so TearDown
// has to end both for the next row to start anew. GoogleTest calls it even when an ASSERT left the
// body early.
class WifiModelTest : public testing::TestWithParam<ModelCase> {
  protected:
    void SetUp() override { previousFolder_ = std::filesystem::current_path(); }
    void TearDown() override {
        // The engine writes log lines, so it stops before the log is destroyed. The old folder is
        // restored here too, which means the process has left the machine's folders by the time
        // machine_ is destructed.
        zd_Kestro_Wifi_Stop();
        zd_Log_Destroy();
        std::filesystem::current_path(previousFolder_);
    }

    TemporaryMachine machine_;
    std::filesystem::path previousFolder_;
};

// Each row builds a machine, places the hook file and the log settings, starts the engine, and
// then compares the result, the three getters and the captured log. The order matters: whatever
// Init reads has to be on disk before it is called.
TEST_P(WifiModelTest, DecidesTheModelAndLogsTheRoad) {
    const ModelCase& c = GetParam();
    // A fast clock: the eleven lookups of a failing road are a second apart.
    machine_.builder().timeFactor(0.005);
    if (c.device) {
        // The row is const and its options leave the drive open, so a copy takes the letter. The
        // device has to be added before save() below.
        km::PlugOptions options = c.options;
        options.drive = "E:";
        machine_.builder().add(*c.device, options);
    }
    const km::Machine& description = machine_.builder().save();
    // The current folder lies on the system drive, where no lookup finds a device.
    const std::filesystem::path currentFolder = description.systemDriveFolder() / "Work";
    std::filesystem::create_directories(currentFolder);
    std::filesystem::current_path(currentFolder);
    if (c.testHook) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before Init looks for it. An empty string still creates the file.
        std::ofstream(currentFolder / "testKestroWifi") << *c.testHook;
    }
    const std::string volume = c.device ? libraryPathOnVolume(description, "") : std::string();

    // The log shows information lines of every module.
    std::ofstream(description.tempFolder() / "service_config.ini") << "MSG_FLAG=7FF2\n";
    prepareHidHost();
    zd_Util_CreateQueueDir();
    zd_Log_Init();
    // Capturing begins before PreInit, so lines written by either of the two start calls are in
    // the text that take() returns.
    ConsoleCapture console;
    zd_Kestro_Wifi_PreInit(c.mode);
    // Rows without a device pass null. In mode 0 this leads to the failing lookup, while the rows
    // for modes 1 to 3 expect success and no lookup lines. No response callback is given, since
    // the rows check just the state and the log.
    EXPECT_EQ(zd_Kestro_Wifi_Init(c.device ? volume.c_str() : nullptr, nullptr), c.result);
    const std::string log = console.take();

    EXPECT_EQ(zd_Kestro_Wifi_GetkestroDeviceModel(), c.model);
    EXPECT_EQ(zd_Kestro_Wifi_IsKestroWifiDevice(), c.wifi ? 1 : 0);
    EXPECT_EQ(zd_Kestro_Wifi_IsTestKestroWifiDevice(), c.testDevice ? 1 : 0);
    // Position behind the last match. Searching on from there enforces the order but allows other
    // lines in between, and a line listed twice would have to occur twice.
    size_t from = 0;
    for (const std::string& line : c.lines) {
        const size_t at = log.find(line, from);
        // This has to be an ASSERT: going on with npos would wrap the sum below, so that a missing
        // line of 60 characters would set from to 59 and the order check would mean nothing.
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\nlog:\n" << log;
        from = at + line.size();
    }
}

// Gives 18 rows: 16 written out and two built from the failing lookup. The hook rows also show the
// numbers behind the models, as the log prints 3 for WW, 4 for EMEA and 5 for LA.
std::vector<ModelCase> modelCases() {
    const int32_t lookupFailed = ZD_ERROR_DEVICE_INFO_LOOKUP;
    std::vector<ModelCase> cases = {
        {"WwVx10",
         0,
         km::Shape::KestroWwVx10,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_WW,
         true,
         false,
         usbLines("0x05dd, pid = 0xe005", "WW")},
        {"WwVx20",
         0,
         km::Shape::KestroWwVx20,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_WW,
         true,
         false,
         usbLines("0x05dd, pid = 0xe012", "WW")},
        {"EmeaVx10",
         0,
         km::Shape::KestroEmeaVx10,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_EMEA,
         true,
         false,
         usbLines("0x05dd, pid = 0xe007", "EMEA")},
        {"EmeaVx20",
         0,
         km::Shape::KestroEmeaVx20,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_EMEA,
         true,
         false,
         usbLines("0x05dd, pid = 0xe013", "EMEA")},
        {"LaVx10",
         0,
         km::Shape::KestroLaVx10,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_LA,
         true,
         false,
         usbLines("0x05dd, pid = 0xe008", "LA")},
        {"LaVx20",
         0,
         km::Shape::KestroLaVx20,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_LA,
         true,
         false,
         usbLines("0x05dd, pid = 0xe014", "LA")},
        {"PlainDongle",
         0,
         km::Shape::Kestro,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_KESTRO,
         false,
         false,
         usbLines("0x05dd, pid = 0xe003", "KESTRO")},
        // A Wi-Fi dongle's product id under another vendor is just a USB disk.
        {"OtherVendor",
         0,
         km::Shape::UsbStick,
         {.storageIds = std::pair<uint16_t, uint16_t>{0x05DE, 0xE005}},
         {},
         0,
         ZD_KESTRO_MODEL_USB,
         false,
         false,
         usbLines("0x05de, pid = 0xe005", "USB")},
        {"HardDisk",
         0,
         km::Shape::SataDisk,
         {},
         {},
         0,
         ZD_KESTRO_MODEL_HDD,
         false,
         false,
         {kPrefix + "model disk path = ", kPrefix + "device mode = HDD \n"}},
        {"KestroOne",
         1,
         {},
         {},
         {},
         0,
         ZD_KESTRO_MODEL_KESTRO_ONE,
         true,
         false,
         {kPrefix + "device mode = KestroOne \n"}},
        {"Tollbay",
         2,
         {},
         {},
         {},
         0,
         ZD_KESTRO_MODEL_TOLLBAY,
         false,
         false,
         {kPrefix + "device mode = Tollbay \n", kPrefix + "device is no Kestro wifi\n"}},
        {"LinuxKestro",
         3,
         {},
         {},
         {},
         0,
         ZD_KESTRO_MODEL_LINUX_KESTRO,
         true,
         false,
         {kPrefix + "device mode = LinuxKestro \n"}},
        // The test hook wins over whatever the lookup found; its first byte picks the model.
        {"TestHookOneOnAHardDisk",
         0,
         km::Shape::SataDisk,
         {},
         "1",
         0,
         ZD_KESTRO_MODEL_EMEA,
         true,
         true,
         {kPrefix + "device mode = HDD \n", kPrefix + "test kestro wifi device, model = 4\n"}},
        {"TestHookTwoOnAPlainDongle",
         0,
         km::Shape::Kestro,
         {},
         "2",
         0,
         ZD_KESTRO_MODEL_LA,
         true,
         true,
         {kPrefix + "test kestro wifi device, model = 5\n"}},
        {"TestHookOtherByte",
         0,
         km::Shape::UsbStick,
         {},
         "7",
         0,
         ZD_KESTRO_MODEL_WW,
         true,
         true,
         {kPrefix + "test kestro wifi device, model = 3\n"}},
        {"TestHookEmpty",
         0,
         km::Shape::UsbStick,
         {},
         "",
         0,
         ZD_KESTRO_MODEL_WW,
         true,
         true,
         {kPrefix + "test kestro wifi device, model = 3\n"}},
    };
    std::vector<std::string> failed = failedLookupLines();
    failed.push_back(kPrefix + "device is no Kestro wifi\n");
    // Mode 0 with neither device nor hook: Init returns the lookup's error, and the model getter
    // still answers HDD although nothing was found. The log holds the 13 lookup lines and then the
    // closing one.
    cases.push_back({"LookupFailsElevenTimes",
                     0,
                     {},
                     {},
                     {},
                     lookupFailed,
                     ZD_KESTRO_MODEL_HDD,
                     false,
                     false,
                     failed});
    // After the failed tries the test hook still makes a test device, and the engine starts.
    std::vector<std::string> hooked = failedLookupLines();
    hooked.push_back(kPrefix + "test kestro wifi device, model = 5\n");
    // The same 13 lines come first, so the hook is looked at after the last try and does not
    // shorten the lookup. Its "2" then turns the failure into result 0 and model LA.
    cases.push_back({"LookupFailsButTheTestHookIsThere",
                     0,
                     {},
                     {},
                     "2",
                     0,
                     ZD_KESTRO_MODEL_LA,
                     true,
                     true,
                     hooked});
    return cases;
}

// The row's name becomes the end of the test name, as in DecidesTheModelAndLogsTheRoad/WwVx10.
// GoogleTest requires such names to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Roads, WifiModelTest, testing::ValuesIn(modelCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The Linux-based dongle's mode starts the engine but opens no interface: a settings request
// fails on the writer with its line and its code, and the connection state reads as unknown.
TEST(WifiLinuxKestroMode, RequestsFailWithoutAnInterface) {
    TemporaryMachine machine;
    const km::Machine& description = machine.builder().timeFactor(0.005).save();
    std::ofstream(description.tempFolder() / "service_config.ini") << "MSG_FLAG=7FF2\n";
    zd_Util_CreateQueueDir();
    zd_Log_Init();
    ResponseCodes codes;
    // The callback is a plain function pointer, so its lambda cannot capture codes. A static
    // pointer needs no capture, but it must be set before Init and the engine must stop before
    // codes goes out of scope.
    static ResponseCodes* recorder = nullptr;
    recorder = &codes;
    ConsoleCapture console;
    zd_Kestro_Wifi_PreInit(ZD_KESTRO_MODE_LINUX_KESTRO);
    ASSERT_EQ(zd_Kestro_Wifi_Init(nullptr, [](uint32_t code) { recorder->add(code); }), 0);
    // 0 says that the request was taken, not that it worked. The failure shows later, through the
    // response code and the matching Response call.
    EXPECT_EQ(zd_Kestro_Wifi_SetWifiConnection(), 0);
    EXPECT_EQ(zd_Kestro_Wifi_GetWifiConnectionState(), 0);
    // This is the code of the later request. Once it is here, the log can be taken with the lines
    // of both.
    EXPECT_TRUE(codes.waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE));
    const std::string log = console.take();
    // The whole list is compared, so an extra connection-state code, as an opening link would
    // give, fails the test as well.
    EXPECT_EQ(codes.all(), (std::vector<uint32_t>{ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_CONNECTION,
                                                  ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE}));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiConnection(), ZD_KESTRO_WIFI_RESULT_FAILED);
    EXPECT_EQ(zd_Kestro_Wifi_ResponseWifiConnectionState(), ZD_KESTRO_WIFI_CONNECTION_UNKNOWN);
    zd_Kestro_Wifi_Stop();
    zd_Log_Destroy();
    EXPECT_NE(log.find("_Kestro_Wifi_SendSetWifiConnection : no send failed \n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("_Kestro_Wifi_SendGetWifiConnectionState : no send failed \n"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace kestro::test
