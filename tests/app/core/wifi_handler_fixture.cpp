/*
 * Puts a simulated dongle into a simulated computer and runs the Wi-Fi handler against it.
 * plugDongle must come first: it adds the volume, creates the firmware, loads the library binding
 * and moves into the program's folder. startHandler then initialises the library, hands the
 * handler its settings store and attaches the signal spies; writeSettingsDatabase belongs between
 * the two when the handler should find stored settings. plugWithReceiverPort does both steps and
 * waits for the connection. The library binding and the handler are reached through getInstance,
 * while the fixture owns the firmware, the store and the spies.
 */
#include "wifi_handler_fixture.h"

#include <QDir>
#include <QFileInfo>

#include "core/kestro_lib_api.h"
#include "qt_test_application.h"
#include "tessaro/service_api.h"

namespace kestro::test {

namespace fs = std::filesystem;

namespace {

constexpr double kTimeFactor = 0.05;
constexpr char kVolumeName[] = "KESTROZIVE";
constexpr char kDatabaseName[] = "zraSetting2.db";

// The volume as the library names it: its drive on Windows, its mount folder on macOS.
std::string libraryVolumePath(const fs::path& volume) {
#ifdef TARPEX_WINDOWS_FLAVOUR
    (void)volume;
    // Has to match the drive letter that plugDongle gives the volume.
    return "E:\\";
#else
    return "/Volumes/" + volume.filename().string();
#endif
}

}  // namespace

dongle::DongleSetup WifiHandlerTest::defaultSetup() {
    dongle::DongleSetup setup;
    setup.wifi.accessPoint = dongle::AccessPoint{.ssid = "MeetingRoom",
                                                 .password = "correct horse",
                                                 .receiver = {192, 168, 43, 1},
                                                 .securityMode = 3};
    setup.wifi.version = {2, 1, 0, 9};
    setup.wifi.mac = dongle::MacAddress{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xfe};
    return setup;
}

// A derived fixture can set another pace after this call, as long as it does so before plugDongle
// saves the machine.
void WifiHandlerTest::SetUp() {
    ensureQtApplication();
    machine_.builder().timeFactor(kTimeFactor);
}

void WifiHandlerTest::plugDongle(dongle::DongleSetup setup, machine::Shape shape) {
    machine_.builder().add(shape, {.drive = "E:", .volume = kVolumeName});
    const machine::Machine& description = machine_.builder().save();
    volume_ = description.volumeFolder(description.volumes().front());
    dongle_ = std::make_unique<dongle::DongleFirmware>(
        description, machine_.builder().plugged().back(), std::move(setup));
    // The binding makes the test program's folder the current folder when it loads the library.
    CKestroLibApi::getInstance();
    // The program runs from its folder on the volume: the settings store finds the database
    // from there.
    const fs::path programFolder = volume_ / "tarpex";
    fs::create_directories(programFolder);
    fs::create_directories(volume_ / ".Configure");
    // Comes after getInstance, which would otherwise move the current folder away again.
    QDir::setCurrent(QString::fromStdString(programFolder.string()));
}

void WifiHandlerTest::plugWithReceiverPort(uint16_t receiverPort, uint16_t loopbackPort,
                                           machine::Shape shape) {
    dongle::DongleSetup setup = defaultSetup();
    setup.receivers.push_back({"192.168.43.1", receiverPort, loopbackPort});
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup, shape));
    ASSERT_NO_FATAL_FAILURE(startHandler());
    // Waits for the handler's connect result; no signal in time, or one that carries false, is a
    // fatal failure, so a test goes on only with a connection.
    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    ASSERT_TRUE(connectResultSpy_->last().at(0).toBool());
}

void WifiHandlerTest::writeSettingsDatabase(bool lockOn, const QString& password) {
    // A separate store that lives just for this call. It finds the database from the current
    // folder, so the dongle must be plugged first.
    CZRASetting writer({.deviceModel = 4, .appFromHDD = false, .wifiKestro = true});
    writer.restartUsbDbSetting();
    writer.setKestroZiveProtectionState(lockOn, password);
}

bool WifiHandlerTest::settingsDatabaseExists() const {
    return fs::exists(volume_ / ".Configure" / kDatabaseName);
}

void WifiHandlerTest::startHandler(bool askForSettings) {
    CKestroLibApi* const libApi = CKestroLibApi::getInstance();
    ASSERT_TRUE(libApi->loadlibraryIsSuccess());
    zd_KestroServiceInitInfoTag initInfo{};
    std::string path = libraryVolumePath(volume_);
    libApi->init(path.data(), &initInfo);
    ASSERT_TRUE(libApi->getIsWifiKestro());
    setting_ = std::make_unique<CZRASetting>(ZraRunFacts{.deviceModel = libApi->getDeviceModel(),
                                                         .appFromHDD = libApi->getIsAppFromHDD(),
                                                         .wifiKestro = libApi->getIsWifiKestro()});
    // The handler gets a plain pointer while setting_ keeps ownership, so the store must outlive
    // the handler's use of it.
    CWifiKestroHandler::setSettingStore(setting_.get());
    handler_ = CWifiKestroHandler::getInstance();
    settingsSpy_ =
        std::make_unique<QSignalSpy>(handler_, &CWifiKestroHandler::sigKestroZiveSettings);
    connectResultSpy_ =
        std::make_unique<QSignalSpy>(handler_, &CWifiKestroHandler::sigKestroZiveConnectResult);
    contactSpy_ =
        std::make_unique<QSignalSpy>(handler_, &CWifiKestroHandler::sigNotifyConnectToKestroDevice);
    scanSpy_ =
        std::make_unique<QSignalSpy>(handler_, &CWifiKestroHandler::sigPutWifiApSSIDSpotList);
    if (askForSettings) {
        // The spies are attached by now, so no answer to this request goes unrecorded.
        handler_->getKestroZiveSettings();
    }
}

// An absent item gives nullopt and a stored but empty one an empty string, so tests can tell them
// apart.
std::optional<std::string> WifiHandlerTest::protectionItem() const {
    const auto value = dongle_->wifi()->generalData(kProtectionItem);
    if (!value) {
        return std::nullopt;
    }
    return std::string(value->begin(), value->end());
}

}  // namespace kestro::test
