// tarpex: started from the dongle volume, it binds the service library, identifies the dongle
// and then starts the installed streaming application and ends, opens the main window that
// installs one, or tells the user that the dongle is not one this program serves.
#include <QApplication>
#include <QDebug>
#include <QStringList>

#include "core/kestro_lib_api.h"
#include "core/kestro_lib_platform.h"
#include "core/language_string.h"
#include "core/process_end.h"
#include "core/program_log_format.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"
#include "core/zra_setting.h"
#include "ui/main_window.h"
#include "ui/message_window.h"

namespace {

constexpr int kServedDeviceModel = 4;  // KestroEMEA, shown as KestroZive
constexpr uint32_t kVendorId = 0x05DD;
constexpr uint32_t kVersionRuleProductId = 0xE013;
constexpr char kMinimumInstalledVersion[] = "4.0.1";

int runMainWindow(char** argv, int argc) {
    MainWindow window(nullptr, argv + 1, argc - 1);
    window.setVisible(true);
    return QApplication::exec();
}

// The installed application is started directly, with the hand-over flag for the macOS start
// app; the start is detached and not waited for.
void startInstalledApplication(const QString& programFolder, const QStringList& keptArguments) {
    CSystemUtil* const util = CSystemUtil::getInstance();
    util->createKestroToZraRunFlag();
    util->runZraInHDD(programFolder, keptArguments);
}

// Decides and carries out the launch; the result of the event loop when a window was shown, else 0.
int runProgram(int argc, char** argv) {
    QStringList keptArguments;
    for (int i = 1; i < argc; ++i) {
        keptArguments << QString::fromLocal8Bit(argv[i]);
    }

    CKestroLibApi* const libApi = CKestroLibApi::getInstance();
    if (!libApi->loadlibraryIsSuccess()) {
        qCDebug(tarpexMainLog, "load library failed");
        return 0;
    }
    zd_KestroServiceInitInfoTag initInfo{};
    initInfo.zraModeType = ZD_KESTRO_MODE_NORMAL;
    libApi->init(nullptr, &initInfo);

    // The settings store, made from what the library reported; the Wi-Fi handler keeps the
    // settings lock in step with it.
    CWifiKestroHandler::setSettingStore(CZRASetting::getInstance());

    const int model = libApi->getDeviceModel();
    qCDebug(tarpexMainLog, "This device model = %d", model);
    if (model != kServedDeviceModel) {
        qCDebug(tarpexMainLog, "This device model is invaild for this software");
        MessageWindow window;
        window.showMessage(CLanguageString::TEXT_INCOMPATIBLE_SOFTWARE);
        return QApplication::exec();
    }

    const QString programFolder = programFolderPath();
    uint8_t deviceType = 0;
    uint32_t vendorId = 0;
    uint32_t productId = 0;
    libApi->getDeviceInfoFromPath(programFolder, deviceType, vendorId, productId);

    CSystemUtil* const util = CSystemUtil::getInstance();
    if (util->checkKestroZiveZraZipFile() || !util->checkZraExeIsInHDD()) {
        return runMainWindow(argv, argc);
    }
    if (vendorId == kVendorId && productId == kVersionRuleProductId) {
        const QString version = util->getZraExeVersionInHDD();
        qCDebug(tarpexMainLog) << "qsVersion=" << version;
        if (version.isEmpty() ||
            util->versionCompareStr(version, QLatin1String(kMinimumInstalledVersion)) < 0) {
            qCDebug(tarpexMainLog, "VX20 run download zra");
            return runMainWindow(argv, argc);
        }
        startInstalledApplication(programFolder, keptArguments);
        qCDebug(tarpexMainLog, "VX20 run hdd zra");
        return 0;
    }
    startInstalledApplication(programFolder, keptArguments);
    qCDebug(tarpexMainLog, "run hdd zra");
    return 0;
}

}  // namespace

// The application object is never destroyed: library threads may be delivering an event when
// the program ends.
int main(int argc, char** argv) {
    installProgramLogFormat();
    QApplication application(argc, argv);
    endProcess(runProgram(argc, argv));
}
