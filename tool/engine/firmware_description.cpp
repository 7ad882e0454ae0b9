/*
 * Reads a firmware description from an INI file and compares dotted version texts. The two jobs
 * are independent and parse differently: numbersOf accepts any separator and fills absent numbers
 * with 0, while parseFirmwareVersion splits at dots and reports too few parts.
 * isNeedUpgradeFirmware relies on that report to refuse incomplete versions.
 */
#include "firmware_description.h"

#include <QFile>
#include <QSettings>

#include "core/platform_paths.h"
#include "mendor_log_categories.h"

namespace {

constexpr int kVersionParts = 4;
constexpr uint32_t kSpecialMajorVersion = 99;

// Up to four decimal numbers, each ended by one character of any kind.
std::array<int32_t, 4> numbersOf(const QString& text) {
    std::array<int32_t, 4> numbers{};
    size_t taken = 0;
    qsizetype position = 0;
    while (taken < numbers.size() && position < text.size()) {
        const qsizetype start = position;
        while (position < text.size() && text.at(position).isDigit()) {
            ++position;
        }
        // An empty run of digits counts as 0, so "1..2" gives 1, 0, 2, 0.
        numbers[taken++] = text.mid(start, position - start).toInt();
        ++position;  // the character that ends the number
    }
    return numbers;
}

}  // namespace

bool readKestroZiveIniFile(const QString& path, CKestroZiveIniInfo& info) {
    info = CKestroZiveIniInfo{};
    const QString hostPath = platformPath(path);
    // QSettings treats a missing file as one without keys, so absence has to be tested here to be
    // reported.
    if (!QFile::exists(hostPath)) {
        qCDebug(mendorEngineLog, "_readKestroZiveIniFile fail");
        return false;
    }
    const QSettings settings(hostPath, QSettings::IniFormat);
    info.qsVersion = settings.value(QStringLiteral("info/version")).toString();
    info.version = numbersOf(info.qsVersion);
    info.updateTime = settings.value(QStringLiteral("info/updateTime")).toInt();
    info.updateUsbAppTime = settings.value(QStringLiteral("info/updateUsbAppTime")).toInt();
    info.updateUsbAppFwTime = settings.value(QStringLiteral("info/updateUsbAppFwTime")).toInt();
    info.updateRunAppTime = settings.value(QStringLiteral("info/updateRunAppTime")).toInt();
    info.updateRunAppFwTime = settings.value(QStringLiteral("info/updateRunAppFwTime")).toInt();
    return true;
}

bool parseFirmwareVersion(const QString& text, int count, uint32_t* numbers) {
    QString rest = text;
    int taken = 0;
    while (taken < count) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        // No dot means the last part: "1.0.2" stops here with three taken, so a count of 4 gives
        // false. The slots after an early stop are not written.
        if (dot <= 0 || dot == rest.size() - 1) {
            numbers[taken++] = rest.toUInt();
            break;
        }
        numbers[taken++] = rest.left(dot).toUInt();
        rest = rest.mid(dot + 1);
    }
    return taken == count;
}

bool isNeedUpgradeFirmware(const QString& deviceVersion, const QString& packageVersion) {
    uint32_t device[kVersionParts] = {};
    uint32_t package[kVersionParts] = {};
    if (!parseFirmwareVersion(deviceVersion, kVersionParts, device) ||
        !parseFirmwareVersion(packageVersion, kVersionParts, package)) {
        return false;
    }
    // Tested before the device's major version, so when both are 99 the answer is false.
    if (package[0] == kSpecialMajorVersion) {
        return false;
    }
    if (device[0] == kSpecialMajorVersion) {
        return true;
    }
    if (device[0] != package[0]) {
        return false;
    }
    for (int part = 1; part < kVersionParts; ++part) {
        if (package[part] != device[part]) {
            return package[part] > device[part];
        }
    }
    return false;
}
