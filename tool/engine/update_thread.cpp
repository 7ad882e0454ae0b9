/*
 * Installs an update on one dongle in a thread of its own and reports by signals. startInstall
 * stores the facts and starts the thread; run sets up the device link and picks one of two paths
 * by the USB ids. _updateNormal replaces files on the dongle's volume and then updates the
 * firmware if that is due, while _updateVX20_VX25 sends firmware or a package over the link. Each
 * path ends in one finish, directly or through fail: a helper that returns false has already
 * reported, and its caller just returns.
 */
#include "update_thread.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "core/platform_paths.h"
#include "core/program_time.h"
#include "kestro_usb_ids.h"
#include "mendor_log_categories.h"
#include "package_unpack.h"
#include "system_util.h"
#include "verified_packages.h"
#include "volume_install_files.h"
#include "zra_update_handler.h"

using namespace kestro_usb;

namespace {

constexpr uint16_t kLedProgressValue = 1000;
constexpr qint64 kProgressReportMs = 500;
constexpr int kOneSecondMs = 1000;
constexpr int kPackageVersionRetriesMax = 5;
// Phase numbers for sigUpdateProgress; the phases of the file work are supplied by
// VolumeInstallFiles through its callback.
constexpr int kPhaseFirmwareWait = 2;
constexpr int kPhasePackageSend = 3;
constexpr int kPhasePackageWait = 4;

bool isFile(const QString& path) {
    return QFileInfo(platformPath(path)).isFile();
}

// True for 0xE012, 0xE013, 0xE014 and 0xE015, which are updated over the link alone; other devices
// take the path that replaces files on the volume.
bool isHidInstalled(int32_t vid, int32_t pid) {
    return isSecondGeneration(vid, pid) || (vid == kVendorId && pid == kKestroOneVx25);
}

// A byte count as the int the progress signal carries.
int progressUnits(qint64 bytes, qint64 total) {
    // Dividing the count and the total by the same number keeps their ratio and makes both fit an
    // int. For a total of 5000000000 the divisor is 2 + 1 = 3 and the total becomes 1666666666;
    // small totals are divided by 1.
    const qint64 divisor = total / INT_MAX + 1;
    return static_cast<int>(bytes / divisor);
}

}  // namespace

// Blocks until run has returned, since run uses members that are destroyed after this.
CUpdateThread::~CUpdateThread() {
    wait();
}

void CUpdateThread::startInstall(const DeviceUpdateFacts& facts) {
    // A call during an install is dropped without a signal, because run reads m_facts while it
    // works.
    if (isRunning()) {
        return;
    }
    m_facts = facts;
    start();
}

void CUpdateThread::run() {
    // Made anew for each install from that install's facts. The helpers and fail use m_link
    // without a test, so they may only be called between here and the reset.
    m_link.emplace(InstallDeviceFacts{m_facts.vid, m_facts.pid, m_facts.type, m_facts.appFolderPath,
                                      m_facts.devicePath});
    if (isHidInstalled(m_facts.vid, m_facts.pid)) {
        _updateVX20_VX25();
    } else {
        _updateNormal();
    }
    m_link.reset();
}

// The signal goes out while run is still active, so a new startInstall takes effect only once the
// thread has ended.
void CUpdateThread::finish(uint32_t state) {
    emit sigInstallFinish(state);
}

// The text goes to the log only; receivers of the signal just see INSTALL_FAILED. The LED is reset
// first, so that it does not go on showing progress after the install has ended.
void CUpdateThread::fail(const QString& text) {
    qCDebug(mendorEngineLog) << text << m_facts.appFolderPath;
    m_link->_resetKestroLed();
    finish(INSTALL_FAILED);
}

// Limits the signals to one in more than 500 ms, but lets a count equal to the total through, so
// that the end of a phase is not lost. After a signal at 1000 ms, a call at 1500 is dropped and
// one at 1501 is sent.
void CUpdateThread::_emitUpdateProgress(int phase, int count, int total) {
    const qint64 now = m_clock.elapsedMs();
    if (now - m_lastProgressMs > kProgressReportMs || count == total) {
        m_lastProgressMs = now;
        emit sigUpdateProgress(phase, count, total);
    }
}

void CUpdateThread::sleepOneSecond() {
    QThread::msleep(static_cast<unsigned long>(hostTimerMs(kOneSecondMs)));
}

// The two belong together: m_lastProgressMs is a reading of m_clock, and one left from an earlier
// install would hold back progress until the restarted clock had passed it.
void CUpdateThread::startClock() {
    m_clock.restart();
    m_lastProgressMs = 0;
}

void CUpdateThread::showLedProgress() {
    m_link->_resetKestroLed();
    m_link->_setKestroLedProgress(kLedProgressValue);
}

// Sleeps second by second and reads the version only in the last one: with 30 seconds, 29 passes
// just sleep and report. One failed read or a different version ends the install. The read comes
// before that second's progress, so 30 of 30 is sent only after the version matched.
bool CUpdateThread::waitForRestart(int seconds, const QString& expectedVersion,
                                   const QString& caller) {
    int second = 1;
    do {
        sleepOneSecond();
        if (second == seconds) {
            QString version;
            if (!m_link->_getKestroZiveVersion(version)) {
                qCDebug(mendorEngineLog)
                    << caller + QStringLiteral(" update kestro, but can't get version :")
                    << m_facts.appFolderPath;
                fail(caller + QStringLiteral(" update firmware failed :"));
                return false;
            }
            if (version != expectedVersion) {
                qCDebug(mendorEngineLog) << "update version = " << expectedVersion;
                qCDebug(mendorEngineLog) << "get version = " << version;
                fail(caller + QStringLiteral(" update kestro, but get version failed :"));
                return false;
            }
        }
        _emitUpdateProgress(kPhaseFirmwareWait, second, seconds);
    } while (++second <= seconds);
    return true;
}

// Removal of the old files is left to swapIn, which is reached only when copyBeside has returned a
// folder. An empty path means the copy failed.
bool CUpdateThread::replaceBeside(VolumeInstallFiles& files, bool hasMarker) {
    const QString& app = m_facts.appFolderPath;
    const QString& package = m_facts.packageFolderPath;
    const QString staged = files.copyBeside(package, app);
    if (staged.isEmpty()) {
        fail(QStringLiteral("CUpdateThread::_updateNormal install failed :"));
        return false;
    }
    const VolumeInstallFiles::SwapResult result =
        files.swapIn(staged, app, VolumeInstallFiles::removedEntries(package, hasMarker));
    if (result == VolumeInstallFiles::SwapResult::Done) {
        return true;
    }
    // Of the results other than Done, only RemoveFailed is logged as a failed delete.
    fail(result == VolumeInstallFiles::SwapResult::RemoveFailed
             ? QStringLiteral("CUpdateThread::_updateNormal delete failed :")
             : QStringLiteral("CUpdateThread::_updateNormal install failed :"));
    return false;
}

// The application files: the old ones removed, the package's copied in. When the volume has
// room for both, the package is copied beside the old files first and swapped in, so that no
// failure leaves the stick without an application: until the new files have taken their place the
// old ones can be put back. Without room, what was removed before a failure stays removed.
bool CUpdateThread::replaceApplicationFiles() {
    const QString& app = m_facts.appFolderPath;
    const QString& package = m_facts.packageFolderPath;
    // Refused before anything is removed: with a package that holds no files, the old application
    // would go and nothing would take its place.
    if (package.isEmpty() || VolumeInstallFiles::_getFolderFileCount(package) == 0) {
        fail(QStringLiteral("CUpdateThread::_updateNormal install failed :"));
        return false;
    }
    // From here on the LED shows progress. Failures below reset it through fail; on success the
    // caller does.
    showLedProgress();
    // Sends the file progress through the same limit as the other phases. The lambda holds this,
    // and files does not outlive the call.
    VolumeInstallFiles files(m_volumeFiles, [this](int phase, int count, int total) {
        _emitUpdateProgress(phase, count, total);
    });
    // A folder named like the application path plus ".app" decides which old entries are to go,
    // both when swapping and when removing directly.
    const bool hasMarker = QFileInfo(platformPath(app + QStringLiteral(".app"))).isDir();
    if (VolumeInstallFiles::hasRoomBeside(package, app)) {
        return replaceBeside(files, hasMarker);
    }
    // Without room for both sets the old files have to go first, to make space for the copy.
    if (!(hasMarker ? files._removeOldLaunchFiles(app)
                    : files._removeReplacedFiles(package, app))) {
        fail(QStringLiteral("CUpdateThread::_updateNormal delete failed :"));
        return false;
    }
    // The rename waits for a complete copy, as || stops at the first failure.
    if (!files._copyPackageFolder(package, app) || !files._renameAppFolder(app)) {
        fail(QStringLiteral("CUpdateThread::_updateNormal install failed :"));
        return false;
    }
    return true;
}

void CUpdateThread::_updateNormal() {
    startClock();
    qCDebug(mendorEngineLog) << "CUpdateThread::_updateNormal start :" << m_facts.appFolderPath;
    CKestroZiveIniInfo description;
    QString imagePath;
    bool needFirmware = false;
    // The module name, the ini file, the version and the image are all checked before
    // replaceApplicationFiles, so a failure here returns with the application not yet replaced.
    if (m_facts.hasHidInterface) {
        QString moduleName;
        if (!m_link->_getKestroZiveModuleName(moduleName)) {
            fail(QStringLiteral("CUpdateThread::_updateNormal zive get module name failed :"));
            return;
        }
        qCDebug(mendorEngineLog) << "CUpdateThread::_updateNormal zive qsModuleName = "
                                 << moduleName;
        // The name reported by the device picks the files: "VX15" gives "VX15.bin" and "VX15.ini".
        // The folder is joined as it is, so its path must end in a separator.
        imagePath = m_facts.firmwareFolderPath + moduleName + QStringLiteral(".bin");
        if (!readKestroZiveIniFile(m_facts.firmwareFolderPath + moduleName + QStringLiteral(".ini"),
                                   description)) {
            fail(QStringLiteral("CUpdateThread::_updateNormal zive get ini data failed :"));
            return;
        }
        QString version;
        if (!m_link->_getKestroZiveVersion(version)) {
            fail(QStringLiteral("CUpdateThread::_updateNormal zive get version failed :"));
            return;
        }
        qCDebug(mendorEngineLog) << "CUpdateThread::_updateNormal zive qsKestroZiveVersion = "
                                 << version;
        needFirmware = isNeedUpgradeFirmware(version, description.qsVersion);
        qCDebug(mendorEngineLog)
            << (needFirmware ? "CUpdateThread::_updateNormal kestro fw need upgrade :"
                             : "CUpdateThread::_updateNormal kestro fw no need upgrade :")
            << m_facts.appFolderPath;
        m_bNeedFirmwareUpgrade = needFirmware;
        if (needFirmware && !isFile(imagePath)) {
            fail(QStringLiteral("CUpdateThread::_updateNormal zive firmware file no exist :"));
            return;
        }
    }
    const bool firmwareOnly = m_facts.installKind == UPDATE_KIND_KESTRO_ONE_FW;
    if (!firmwareOnly && !replaceApplicationFiles()) {
        return;
    }
    // Nothing was written in this case, hence a result of its own; an install that replaced files
    // but needs no firmware ends below as INSTALL_DONE.
    if (firmwareOnly && !needFirmware) {
        finish(INSTALL_NOTHING_TO_DO);
        return;
    }
    // needFirmware stays false without a HID interface. The LED was set by replaceApplicationFiles
    // and has to be reset here.
    if (!m_facts.hasHidInterface || !needFirmware) {
        m_link->_resetKestroLed();
        finish(INSTALL_DONE);
        return;
    }
    // When files were replaced, the LED shows progress already; a firmware-only install skipped
    // that step.
    if (firmwareOnly) {
        showLedProgress();
    }
    if (!m_link->_updateKestroZiveFirmware(imagePath)) {
        fail(QStringLiteral("CUpdateThread::_updateNormal zive update firmware failed :"));
        return;
    }
    // The time to wait and the version to expect both come from the ini file read above.
    if (!waitForRestart(description.updateTime, description.qsVersion,
                        QStringLiteral("CUpdateThread::_updateNormal zive"))) {
        return;
    }
    m_link->_resetKestroLed();
    finish(INSTALL_DONE);
}

// Waits like waitForRestart, but repeats the last second while the version cannot be read. There
// continue goes to the loop's condition with counted and second unchanged: with 60 seconds counted
// stays at 59, up to five failed reads are repeated, and the sixth ends the install. The wait can
// thus take 65 sleeps.
bool CUpdateThread::waitForPackageRestart(int seconds, bool firmwareUpdated,
                                          const QString& expectedVersion) {
    int counted = 0;
    int second = 1;
    int retries = 0;
    do {
        sleepOneSecond();
        if (second == seconds) {
            QString version;
            if (!m_link->_getKestroZiveVersion(version)) {
                ++retries;
                qCDebug(mendorEngineLog)
                    << "CUpdateThread::_updateVX20_VX25 update kestro, but can't get "
                       "version, retryCount = "
                    << retries;
                if (retries > kPackageVersionRetriesMax) {
                    fail(
                        QStringLiteral("CUpdateThread::_updateVX20_VX25 update firmware failed :"));
                    return false;
                }
                continue;
            }
            // When no firmware was sent, any version will do: it is enough that the device
            // answers.
            if (firmwareUpdated && version != expectedVersion) {
                qCDebug(mendorEngineLog) << "update version = " << expectedVersion;
                qCDebug(mendorEngineLog) << "get version = " << version;
                fail(QStringLiteral(
                    "CUpdateThread::_updateVX20_VX25 update kestro, but get version failed :"));
                return false;
            }
        }
        // The two move together, second staying one ahead of counted; otherwise the last second
        // would not be the one that reads the version.
        ++counted;
        ++second;
        _emitUpdateProgress(kPhasePackageWait, counted, seconds);
    } while (counted < seconds);
    return true;
}

void CUpdateThread::_updateVX20_VX25() {
    startClock();
    // Cleared first, so that an early failure does not leave the answer of an earlier install.
    m_bNeedFirmwareUpgrade = false;
    qCDebug(mendorEngineLog) << "CUpdateThread::_updateVX20_VX25 start :" << m_facts.appFolderPath;
    QString moduleName;
    if (!m_link->_getKestroZiveModuleName(moduleName)) {
        fail(QStringLiteral("CUpdateThread::run zive get module name failed :"));
        return;
    }
    const bool isVx25 = m_facts.pid == kKestroOneVx25;
    // The reported name has to agree with the product id: 0xE015 needs "VX25", the other ids on
    // this path "VX20". It is checked before the name is used to pick files.
    if (moduleName != (isVx25 ? QLatin1String("VX25") : QLatin1String("VX20"))) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 ng qsModuleName = ") + moduleName);
        return;
    }
    qCDebug(mendorEngineLog) << (isVx25 ? "CUpdateThread::_updateVX20_VX25 ok_2 qsModuleName = "
                                        : "CUpdateThread::_updateVX20_VX25 ok_1 qsModuleName = ")
                             << moduleName;
    const QString& folder = m_facts.firmwareFolderPath;
    const QString imagePath = folder + moduleName + QStringLiteral(".bin");
    const QString iniPath = folder + moduleName + QStringLiteral(".ini");
    if (!isFile(iniPath)) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 ini file no found :"));
        return;
    }
    CKestroZiveIniInfo description;
    // The probe tells whether the file can be opened at all, before its content is parsed; it is
    // closed when the if statement ends.
    if (QFile probe(platformPath(iniPath));
        !probe.open(QIODevice::ReadOnly) || !readKestroZiveIniFile(iniPath, description)) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 ini file read failed :"));
        return;
    }
    bool needFirmware = false;
    // Unlike in _updateNormal, an unreadable version does not end the install. needFirmware stays
    // false: a VX20 is still sent its package, and a VX25 ends with nothing to do.
    if (QString version; m_link->_getKestroZiveVersion(version)) {
        qCDebug(mendorEngineLog) << "CUpdateThread::_updateVX20_VX25 qsKestroZiveVersion = "
                                 << version;
        needFirmware = isNeedUpgradeFirmware(version, description.qsVersion);
        qCDebug(mendorEngineLog)
            << (needFirmware ? "CUpdateThread::_updateVX20_VX25 kestro fw need upgrade :"
                             : "CUpdateThread::_updateVX20_VX25 kestro fw no need upgrade :")
            << m_facts.appFolderPath;
    } else {
        qCDebug(mendorEngineLog) << "CUpdateThread::_updateVX20_VX25 get kestro version failed :"
                                 << m_facts.appFolderPath;
    }
    // A missing image drops the firmware part instead of failing, so the package can still be sent
    // without it.
    if (needFirmware && !isFile(imagePath)) {
        qCDebug(mendorEngineLog) << "CUpdateThread::_updateVX20_VX25 fw file no found :"
                                 << m_facts.appFolderPath;
        needFirmware = false;
    }
    m_bNeedFirmwareUpgrade = needFirmware;

    // A VX25 gets firmware only and is finished within this block. A VX20 goes on to the package
    // whether or not firmware is needed.
    if (isVx25) {
        if (!needFirmware) {
            finish(INSTALL_NOTHING_TO_DO);
            return;
        }
        showLedProgress();
        if (!m_link->_updateKestroZiveFirmware(imagePath)) {
            fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 update firmware failed :"));
            return;
        }
        if (!waitForRestart(description.updateTime, description.qsVersion,
                            QStringLiteral("CUpdateThread::_updateVX20_VX25"))) {
            return;
        }
        m_link->_resetKestroLed();
        finish(INSTALL_DONE);
        return;
    }

    // Only its presence is tested here.
    if (!isFile(folder + QStringLiteral("GUI_Upgrade.sh"))) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 gui update file no found :"));
        return;
    }
    CSystemUtil* const util = CSystemUtil::getInstance();
    // 0xE013 takes the Run package with the folder "kestroRun"; 0xE012 and 0xE014 take the Zra
    // package with the folder "usb".
    const bool isRun = m_facts.pid == kKestroEmeaVx20;
    const QString packagePath = isRun ? util->getRunZipFilePath() : util->getZraZipFilePath();
    const QString packageFolder = isRun ? QStringLiteral("kestroRun") : QStringLiteral("usb");
    // The ini file gives four waiting times, chosen by package and by whether firmware goes along.
    const int waitSeconds =
        isRun ? (needFirmware ? description.updateRunAppFwTime : description.updateRunAppTime)
              : (needFirmware ? description.updateUsbAppFwTime : description.updateUsbAppTime);
    if (!isFile(packagePath)) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 no file qsFilePath=") + packagePath +
             QStringLiteral(" :"));
        return;
    }
    // The dongle runs what it is sent: only the package the service vouched for goes out.
    if (!VerifiedPackages::instance().stillMatches(packagePath)) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 package does not match its MD5 :"));
        return;
    }
    // The slash makes this a test for a folder: "usb/" does not match "usbx/a". Both folders are
    // looked for before anything is sent, while a failure still leaves the device as it was.
    if (!zipHasEntryWithPrefix(packagePath, packageFolder + QLatin1Char('/'))) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 update folder no found :"));
        return;
    }
    if (!zipHasEntryWithPrefix(packagePath, QStringLiteral("inf/"))) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 inf folder no found :"));
        return;
    }
    showLedProgress();
    std::array<uint8_t, 4> version{};
    // Holds each number to one byte: 300 becomes 255 and -1 becomes 0. The ini version may have at
    // most four numbers, since the result has room for four.
    std::transform(description.version.begin(), description.version.end(), version.begin(),
                   [](int32_t number) { return static_cast<uint8_t>(std::clamp(number, 0, 255)); });
    const bool sent = m_link->_updateKestroZiveAppFw(
        needFirmware, version, packagePath,
        {packageFolder, QStringLiteral("inf"), QStringLiteral("fw/VX20.bin")},
        [this](qint64 done, qint64 total) {
            // Both values are scaled by the same total, so a completed send gives equal numbers
            // and its last report passes the limit in _emitUpdateProgress.
            _emitUpdateProgress(kPhasePackageSend, progressUnits(done, total),
                                progressUnits(total, total));
        });
    if (!sent) {
        fail(QStringLiteral("CUpdateThread::_updateVX20_VX25 update firmware failed :"));
        return;
    }
    // The version is compared only if firmware went along; a false result has been reported
    // already.
    if (!waitForPackageRestart(waitSeconds, needFirmware, description.qsVersion)) {
        return;
    }
    m_link->_resetKestroLed();
    finish(INSTALL_DONE);
}
