/*
 * Holds the operations on the data folder and the validators. Path getters return paths in the
 * program's own form; platformPath() turns them into host paths just before a file is touched, so
 * a getter's result must not go straight to Qt's file calls. The validators, the version
 * comparison and the font choice delegate to functions declared in other headers.
 */
#include "core/system_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <algorithm>

#include "core/font_choice.h"
#include "core/ipv4_address.h"
#include "core/platform_paths.h"
#include "core/version_text.h"
#include "core/wifi_password_rule.h"
#include "core/zra_application.h"

namespace {

constexpr char kPackageFileName[] = ".kestroZiveZra.zip";

// A folder of the same name does not count as the file.
bool isExistingFile(const QString& path) {
    return QFileInfo(platformPath(path)).isFile();
}

// A file that is already absent is no error, and a failed deletion is not reported.
void removeExistingFile(const QString& path) {
    const QString hostPath = platformPath(path);
    if (QFileInfo::exists(hostPath)) {
        QFile::remove(hostPath);
    }
}

}  // namespace

// The instance is never deleted, so the pointer stays valid until the process ends.
CSystemUtil* CSystemUtil::getInstance() {
    static CSystemUtil* instance = nullptr;
    if (instance == nullptr) {
        instance = new CSystemUtil;
    }
    return instance;
}

QString CSystemUtil::dataFilePath(const char* name) const {
    return QStringLiteral("%1/%2").arg(getDataPath(), QLatin1String(name));
}

QString CSystemUtil::getKestroZiveZRAInHddPath() const {
    return dataFilePath(zra::kInstallFolderName);
}

QString CSystemUtil::getKestroZiveZraZipFilePath() const {
    return dataFilePath(kPackageFileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool CSystemUtil::createFolder(const QString& path) const {
    const QString hostPath = platformPath(path);
    return QDir(hostPath).exists() || QDir().mkpath(hostPath);
}

// Looks for the executable itself, so an installation folder without it does not count as
// installed.
bool CSystemUtil::checkZraExeIsInHDD() const {
    return isExistingFile(getKestroZiveZRAInHddExePath());
}

bool CSystemUtil::checkKestroZiveZraZipFile() const {
    return isExistingFile(getKestroZiveZraZipFilePath());
}

void CSystemUtil::deleteKestroZiveZraZipFile() const {
    removeExistingFile(getKestroZiveZraZipFilePath());
}

void CSystemUtil::createFlag(const char* name) const {
    const QString hostPath = platformPath(dataFilePath(name));
    // Opening for writing would truncate an existing file, so a flag already there is left before
    // that point.
    if (QFileInfo::exists(hostPath)) {
        return;
    }
    QFile flag(hostPath);
    // Opening alone creates the empty file. A failure, for example because the data folder is
    // missing, goes unreported.
    if (flag.open(QIODevice::WriteOnly)) {
        flag.close();
    }
}

void CSystemUtil::createZraRunFlag() const {
    createFlag(zra::kRunFlagName);
}

void CSystemUtil::createKestroToZraRunFlag() const {
    createFlag(zra::kHandOverFlagName);
}

void CSystemUtil::deleteZraRunFlag() const {
    removeExistingFile(dataFilePath(zra::kRunFlagName));
}

bool CSystemUtil::checkZraRunFlag() const {
    return isExistingFile(dataFilePath(zra::kRunFlagName));
}

bool CSystemUtil::IPv4StrToUC(const QString& text, unsigned char bytes[4]) const {
    const auto address = parseIPv4Address(text);
    if (!address) {
        return false;
    }
    // Copied only after the whole text has parsed, so a rejected text leaves the caller's array as
    // it was.
    std::copy(address->begin(), address->end(), bytes);
    return true;
}

bool CSystemUtil::checkIpAddressIsValid(QString& text) const {
    const auto address = parseIPv4Address(text);
    if (!address) {
        return false;
    }
    text = ipv4AddressText(*address);
    return true;
}

bool CSystemUtil::checkWifiPasswordIsValid(int securityMode, const QString& password) const {
    return isValidWifiPassword(securityMode, password);
}

int CSystemUtil::versionCompareStr(const QString& a, const QString& b) const {
    return compareVersionTexts(a, b);
}

// Qt's font database needs a QGuiApplication, so one must exist before this call.
QString CSystemUtil::findBestFont() const {
    return bestFontFamily(QFontDatabase::families());
}
