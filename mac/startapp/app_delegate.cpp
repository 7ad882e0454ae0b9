/*
 * Runs the start-up as a chain of checks, each of which can end the program before the application
 * is started. applicationDidFinishLaunching fills the members in a fixed order, first the
 * configuration, then the start-app model, then the volume kind and device model, since later
 * choices read the earlier results. replaceRunningApplicationAndStart then gives way to a running
 * application or closes it, shows the splash, clears old flag files, and passes control to
 * launchZRA2 and the readiness watch. The splash and both flag paths depend on configuration_, so
 * loadConfigFile has to succeed first.
 */
#include "app_delegate.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bundle_identifiers.h"
#include "core/zra_application.h"
#include "host_environment.h"
#include "program_log.h"
#include "running_applications.h"
#include "volume_identity.h"
#include "zra_control_client.h"

namespace quillane {

namespace {

namespace fs = std::filesystem;
using mac::programLog;

// The product ids in kDongleModels count only together with this vendor id.
constexpr uint32_t kKestroVendorId = 0x05DD;
constexpr int kKestroOneDeviceModel = 6;
// Fallback for a USB volume whose ids match no table row; it differs from 0, which stands for a
// volume that is not USB or could not be identified.
constexpr int kUsbStorageDeviceModel = 1;
// Device models of the dongles' storage product ids.
constexpr std::array<std::pair<uint32_t, int>, 7> kDongleModels = {
    {{0xE003, 2}, {0xE005, 3}, {0xE007, 4}, {0xE008, 5}, {0xE012, 7}, {0xE013, 8}, {0xE014, 9}}};
// Every model of kDongleModels except 2. A new row there needs an entry here too if a running
// application is to be asked for its type before it is replaced.
constexpr std::array<int, 6> kWifiDongleModels = {3, 4, 5, 7, 8, 9};
// Matches the 595 by 313 pixels that draw_images gives both splash images.
constexpr double kSplashWidth = 595;
constexpr double kSplashHeight = 313;

void controlLog(const std::string& request, const std::string& text) {
    programLog(request + " : " + text);
}

// The error_code overload does not throw, so a check that fails counts as "not there".
bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(mac::hostPath(path), error);
}

}  // namespace

void AppDelegate::quit() {
    // Termination is only queued and this returns at once, so callers must return themselves.
    // Going through the main queue lets the readiness watch call it from its own queue.
    dispatch_async_f(dispatch_get_main_queue(), nullptr,
                     [](void*) { cocoa::terminateApplication(); });
}

// Only the first preferred language counts, compared exactly; an empty list gives false.
bool AppDelegate::isZhCNVersion() const {
    const auto languages = cocoa::preferredLanguages();
    const std::string first = languages.empty() ? std::string() : languages.front();
    programLog("language: " + first);
    return first == "zh-Hans";
}

// A file that opens replaces the whole configuration, and even an empty one returns true; one that
// does not open leaves the old configuration in place.
bool AppDelegate::loadConfigFile(const std::string& path) {
    std::ifstream in(mac::hostPath(path), std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    configuration_ = parseConfiguration(text);
    return true;
}

std::optional<std::string> AppDelegate::getAttrValue(const std::string& key) const {
    return configurationValue(configuration_, key);
}

std::string AppDelegate::getRunningPath() const {
    const std::string executable = cocoa::mainBundleExecutablePath();
    programLog("executablePath = " + executable + "\n");
    // The bundle's own ".app" is the one whose Contents folder holds the executable: a folder
    // named "x.app" higher up the path is not the bundle.
    size_t end = executable.rfind(".app/Contents/");
    // Without a Contents folder the first ".app" decides; without that either, the whole
    // executable path is returned.
    if (end == std::string::npos) {
        end = executable.find(".app");
    }
    // std::size counts the terminating null, so 5 - 1 keeps the four characters of ".app":
    // "/Volumes/X/Start.app/Contents/MacOS/Start" becomes "/Volumes/X/Start.app".
    const std::string path =
        end == std::string::npos ? executable : executable.substr(0, end + std::size(".app") - 1);
    programLog("string3 = " + path + "\n");
    return path;
}

// The folder that holds the bundle: "/Volumes/X/Start.app" gives "/Volumes/X". A path without a
// slash gives an empty string.
std::string AppDelegate::getDevicePath() const {
    const std::string running = getRunningPath();
    const size_t slash = running.rfind('/');
    const std::string device =
        slash == std::string::npos ? std::string() : running.substr(0, slash);
    programLog("devPath = " + device + "\n");
    return device;
}

// Read the result together with volumeKind: true with kDeviceOther leaves both ids untouched, and
// false can still come with kDeviceUsb. Callers therefore initialise the ids.
bool AppDelegate::getDeviceInfo(const std::optional<std::string>& path, int& volumeKind,
                                uint32_t& vendorId, uint32_t& productId) const {
    const std::string devicePath = path ? *path : getRunningPath();
    volumeKind = kDeviceNotFound;
    if (devicePath.empty()) {
        programLog("devPath is null\n");
        return false;
    }
    programLog("if (appURL), cDevPath = " + devicePath + "\n");
    const auto identity = mac::identifyVolume(devicePath, "getDeviceInfo");
    if (!identity) {
        return false;
    }
    if (identity->deviceProtocol != "USB") {
        volumeKind = kDeviceOther;
        return true;
    }
    // Set before the ids are checked, so a USB volume with a missing id still takes the USB
    // branches of the later start-up, although its device model becomes 0.
    volumeKind = kDeviceUsb;
    if (!identity->vendorId) {
        programLog("in getDeviceInfo(), vendorRef == NULL");
        return false;
    }
    if (!identity->productId) {
        programLog("in getDeviceInfo(), productRef == NULL");
        return false;
    }
    vendorId = *identity->vendorId;
    productId = *identity->productId;
    return true;
}

// For vendor 0x05DD, product 0xE007 gives 4, while an unlisted 0xE006 falls through to 1.
int AppDelegate::deviceModelFor(uint32_t vendorId, uint32_t productId) const {
    if (vendorId == kKestroVendorId) {
        for (const auto& [product, model] : kDongleModels) {
            if (product == productId) {
                return model;
            }
        }
    }
    return kUsbStorageDeviceModel;
}

bool AppDelegate::isWifiDongleModel() const {
    return std::find(kWifiDongleModels.begin(), kWifiDongleModels.end(), deviceModelType_) !=
           kWifiDongleModels.end();
}

bool AppDelegate::checkTarpexIsRunning() const {
    return mac::isApplicationRunning(mac::kTarpexBundleIdentifier);
}

bool AppDelegate::checkZra2IsRunning() const {
    for (const std::string_view identifier : mac::kZraBundleIdentifiers) {
        if (mac::isApplicationRunning(identifier)) {
            return true;
        }
    }
    return false;
}

void AppDelegate::loadImage(bool zhCN) const {
    const auto image = getAttrValue(zhCN ? "initImg_CN" : "initImg").value_or("");
    const auto type = getAttrValue("initImgType").value_or("");
    programLog("imgValue: " + image);
    programLog("imgTypeValue: " + type);
    const auto path = cocoa::bundleResourcePath(image, type);
    programLog("imagePath: " + path.value_or("(null)"));
    // A missing image costs only the splash; the start-up goes on.
    if (path) {
        cocoa::showImage(*path, kSplashWidth, kSplashHeight);
    }
}

// Only a missing key gives none; a key with an empty value still counts. A folder "a/b" and a flag
// "ready" give "a/b/ready" below the home directory.
std::optional<std::string> AppDelegate::getZraFlagPath() const {
    const auto folder = getAttrValue("initFlagDir");
    if (!folder) {
        programLog("getZraFlagPath: dir no find");
        return std::nullopt;
    }
    const auto flag = getAttrValue("initFlag");
    if (!flag) {
        programLog("getZraFlagPath: flag no find");
        return std::nullopt;
    }
    return cocoa::homeDirectory() + "/" + *folder + "/" + *flag;
}

// Shares initFlagDir with the ready flag, but the file name is a constant, so only the folder can
// be missing.
std::optional<std::string> AppDelegate::getTarpexFlagPath() const {
    const auto folder = getAttrValue("initFlagDir");
    if (!folder) {
        programLog("getTarpexFlagPath: dir no find");
        return std::nullopt;
    }
    return cocoa::homeDirectory() + "/" + *folder + "/" + zra::kHandOverFlagName;
}

// An absent file is a normal case, and a failed removal is logged without stopping the caller.
void AppDelegate::deleteZraFlag(const std::string& path) const {
    programLog("in deleteZraFlag(), path = " + path);
    if (!exists(path)) {
        programLog("in deleteZraFlag(), appRunning~ not existed");
        return;
    }
    programLog("in deleteZraFlag(), appRunning~ file existed, remove it");
    std::error_code error;
    fs::remove(mac::hostPath(path), error);
    programLog(error ? "Delete file error: " + error.message() : "Delete file successful.");
}

// Ends by queueing the quit, so callers return right after it.
void AppDelegate::loadAppFailAlert() const {
    cocoa::Alert alert;
    alert.iconPath = cocoa::bundleResourcePath("Warning_128x128", "png").value_or("");
    alert.messageText = cocoa::localizedString("AppFailMessage");
    alert.informativeText = cocoa::localizedString("AppFailInformative");
    alert.buttons = {"Ok"};
    cocoa::runModalAlert(alert);
    quit();
}

void AppDelegate::applicationDidFinishLaunching() {
    const std::string bundle = cocoa::mainBundlePath();
    programLog("appName = " +
               cocoa::mainBundleInfoString("CFBundleDisplayName").value_or("(null)") + "\n");
    programLog("fileappName = " + cocoa::fileDisplayName(bundle) + "\n");
    programLog("shortappName = " + cocoa::mainBundleInfoString("CFBundleName").value_or("(null)") +
               "\n");
    isZhCN_ = isZhCNVersion();
    programLog("isZhCN = " + std::to_string(isZhCN_) + "\n");

    // Checked before the configuration is read, so a running Tarpex ends the start without an
    // alert even when zra.ini is missing.
    if (checkTarpexIsRunning()) {
        programLog("tarpex is running, auto closed ");
        quit();
        return;
    }
    const auto iniPath = cocoa::bundleResourcePath("zra", "ini");
    programLog("in applicationDidFinishLaunching(), iniPath = " + iniPath.value_or("(null)") +
               "\n");
    if (!iniPath || !loadConfigFile(*iniPath)) {
        programLog("in applicationDidFinishLaunching(), ini file lost, close app.\n");
        loadAppFailAlert();
        return;
    }
    programLog("in applicationDidFinishLaunching(), [dictionary count] = " +
               std::to_string(configuration_.size()) + "\n");
    const std::string model = getAttrValue("modelType").value_or("");
    // The comparison is exact, and a missing or unknown modelType means the standard model.
    zraModelType_ = model == "kestroOne" ? kModelKestroOne
                    : model == "tollbay" ? kModelTollbay
                                         : kModelStandard;

    const bool zraRunning = checkZra2IsRunning();
    programLog("zraIsRun = " + std::to_string(zraRunning) + "\n");

    // This model skips the volume lookup and leaves deviceType_ at kDeviceNotFound, which is why
    // later conditions test zraModelType_ as well.
    if (zraModelType_ == kModelKestroOne) {
        deviceModelType_ = kKestroOneDeviceModel;
    } else {
        uint32_t vendorId = 0;
        uint32_t productId = 0;
        const bool found = getDeviceInfo(std::nullopt, deviceType_, vendorId, productId);
        deviceModelType_ =
            found && deviceType_ == kDeviceUsb ? deviceModelFor(vendorId, productId) : 0;
    }
    replaceRunningApplicationAndStart(zraRunning);
}

void AppDelegate::replaceRunningApplicationAndStart(bool zraRunning) {
    if (zraRunning) {
        // Tollbay, and a standard start app whose device model is outside kWifiDongleModels, yield
        // to the running application without asking. The || below then skips the query to the
        // control client.
        const bool asks = zraModelType_ == kModelKestroOne ||
                          (zraModelType_ == kModelStandard && isWifiDongleModel());
        if (!asks || mac::getcurrentZRAType(controlLog) == zra::kKeepRunningType) {
            programLog("ZRA2 is running, auto closed ");
            quit();
            return;
        }
        // The close command goes out first; the termination loop follows whatever came of it, over
        // each known identifier.
        mac::sendCmdtoCloseZRA(controlLog);
        for (const std::string_view identifier : mac::kZraBundleIdentifiers) {
            mac::erminateApp(identifier);
        }
    }
    loadImage(isZhCN_);

    // Both paths are settled before any file is deleted or anything is started, so a configuration
    // without them ends in the alert alone.
    const auto readyFlag = getZraFlagPath();
    if (!readyFlag) {
        programLog("in applicationDidFinishLaunching(), getZraFlagPath return nil, close app.\n");
        loadAppFailAlert();
        return;
    }
    const auto handOverFlag = getTarpexFlagPath();
    if (!handOverFlag) {
        programLog(
            "in applicationDidFinishLaunching(), getTarpexFlagPath return nil, close app.\n");
        loadAppFailAlert();
        return;
    }
    programLog("in applicationDidFinishLaunching(), getZraFlagPath, path = " + *readyFlag + "\n");
    programLog("in applicationDidFinishLaunching(), getTarpexFlagPath, path = " + *handOverFlag +
               "\n");
    // Flags left by an earlier run must go before the launch: the watch takes an existing ready
    // flag as the application's answer and would quit on its first tick.
    deleteZraFlag(*readyFlag);
    deleteZraFlag(*handOverFlag);

    // Set before the watch starts, because its ticks use it to choose which application to look
    // for. A missing name compares unequal and gives false.
    appIsTarpex_ = getAppName() == "tarpex";
    if (zraModelType_ == kModelKestroOne ||
        (zraModelType_ == kModelStandard && deviceType_ == kDeviceUsb)) {
        handlePellwick();
    }
    launchZRA2();

    // The watch keeps this queue in watchQueue_ for its later ticks, so it is not released here.
    dispatch_queue_t queue = dispatch_queue_create("zraQueue", DISPATCH_QUEUE_SERIAL);
    programLog("in applicationDidFinishLaunching(), before call checkZRAReady(), path = " +
               *readyFlag + "\n");
    checkZRAReady(queue, *readyFlag, *handOverFlag);
}

}  // namespace quillane
