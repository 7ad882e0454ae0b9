/*
 * Gathers the update tool's helpers behind one shared object. The package paths build on one
 * another, from the PUBLIC folder through the download folder to a file name, and joined gives
 * them their slashes. getSystemLangID lets a number in a test file take precedence over the
 * system's language. Hiding folders, ending processes and keeping the machine awake are passed to
 * the mendor_ functions. Between calls getRandomString keeps its last time and offset, guarded by
 * a mutex.
 */
#include "system_util.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTime>
#include <algorithm>
#include <array>
#include <mutex>
#include <random>

#include "core/platform_paths.h"
#include "core/system_language.h"
#include "mendor_log_categories.h"
#include "windows_system.h"

namespace {

constexpr char kTestFile[] = "velmotest";
constexpr char kDefaultPublicPath[] = "C:\\Users\\Public";
constexpr char kDownloadFolder[] = "Velmo";
constexpr char kZraPackage[] = "KestroUpgradeZra.zip";
constexpr char kRunPackage[] = "KestroUpgradeRun.zip";
constexpr char kKestroOnePackage[] = "KestroOneUpgrade.zip";
constexpr char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Leaves out the terminating zero: the array has 63 bytes for 62 characters.
constexpr int kRandomAlphabetSize = sizeof kRandomAlphabet - 1;
constexpr int kSameMillisecondSeedStep = 10000;
constexpr int kMinimumPasswordLength = 8;
// The ids a test file may name; another number there counts as no test language.
constexpr std::array<int, 14> kLanguageIds{0, 1, 5, 50, 60, 65, 70, 75, 85, 90, 95, 100, 101, 102};

// Also changes the backslashes that come with the folder: "C:\Users\Public" and "Velmo" give
// "C:/Users/Public/Velmo". Both texts go in through one arg call, so a "%2" inside the folder is
// not taken for a place marker.
QString joined(const QString& folder, const char* name) {
    return QStringLiteral("%1/%2")
        .arg(folder, QLatin1String(name))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace

CSystemUtil* CSystemUtil::getInstance() {
    // Initialized once even when threads race for the first call, and never deleted, so it stays
    // usable while other static objects are destroyed.
    static CSystemUtil* const instance = new CSystemUtil;
    return instance;
}

int CSystemUtil::getSystemLangID() {
    const int testLanguage = _getTestLanguage();
    return testLanguage != -1 ? testLanguage : systemLanguageId();
}

int CSystemUtil::_getTestLanguage() {
    QFile file(
        platformPath(QStringLiteral("%1/%2").arg(platformHomePath(), QLatin1String(kTestFile))));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return -1;
    }
    QString text = QString::fromUtf8(file.readAll());
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    // Only the first line is parsed: "5\n60" is cut to "5". A text without a line feed is used
    // whole.
    if (lineFeed > 0) {
        text.truncate(lineFeed);
        qCDebug(mendorEngineLog) << "_getTestLanguage=" << text.size();
    }
    bool parsed = false;
    const int language = text.toInt(&parsed, 10);
    if (parsed) {
        qCDebug(mendorEngineLog) << "_getTestLanguage, debug test lang =" << language;
        if (std::find(kLanguageIds.begin(), kLanguageIds.end(), language) != kLanguageIds.end()) {
            return language;
        }
    }
    qCDebug(mendorEngineLog) << "_getTestLanguage, no support this debug test lang ="
                             << (parsed ? language : -1);
    return -1;
}

// The minimum has to be met twice: by the string's own size, and by the UTF-8 bytes before the
// first zero. "Abcdefg1" passes; eight characters with a zero after the fifth scan as 5 and fail.
// Bytes of non-ASCII letters add to the length but to none of the three classes.
bool CSystemUtil::checkLockPasswordIsValid(const QString& password) {
    if (password.size() < kMinimumPasswordLength) {
        return false;
    }
    bool digit = false;
    bool upper = false;
    bool lower = false;
    int scanned = 0;
    for (const char byte : password.toUtf8()) {
        if (byte == '\0') {
            break;
        }
        ++scanned;
        digit = digit || (byte >= '0' && byte <= '9');
        upper = upper || (byte >= 'A' && byte <= 'Z');
        lower = lower || (byte >= 'a' && byte <= 'z');
    }
    return digit && upper && lower && scanned >= kMinimumPasswordLength;
}

// Needs two readable bytes; 0x12, 0x34 gives 0x1234.
uint16_t CSystemUtil::readU16BE(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t CSystemUtil::readU32BE(const uint8_t* bytes) {
    // The casts come before the shifts: a byte promoted to int would reach the sign bit when 0x80
    // or more is shifted by 24.
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

void CSystemUtil::writeU16BE(uint16_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value);
}

// Needs four writable bytes. The upper half goes first: 0x11223344 is written as 0x1122 and then
// 0x3344.
void CSystemUtil::writeU32BE(uint32_t value, uint8_t* bytes) {
    writeU16BE(static_cast<uint16_t>(value >> 16), bytes);
    writeU16BE(static_cast<uint16_t>(value), bytes + 2);
}

bool CSystemUtil::createFolder(const QString& path) {
    return QDir().mkpath(platformPath(path));
}

// Keeps the backslashes of the variable or the default; joined changes them for the paths built on
// it.
QString CSystemUtil::getPublicPath() {
    const std::optional<std::string> value = mendor_environmentVariable("PUBLIC");
    return QString::fromLocal8Bit(value ? value->c_str() : kDefaultPublicPath);
}

QString CSystemUtil::getDownloadFolderPath() {
    return joined(getPublicPath(), kDownloadFolder);
}

QString CSystemUtil::getZraZipFilePath() {
    return joined(getDownloadFolderPath(), kZraPackage);
}

QString CSystemUtil::getRunZipFilePath() {
    return joined(getDownloadFolderPath(), kRunPackage);
}

QString CSystemUtil::getKestroOneZipFilePath() {
    return joined(getDownloadFolderPath(), kKestroOnePackage);
}

QString CSystemUtil::getTempPath() {
    const std::optional<std::string> folder = mendor_temporaryFolder();
    if (!folder) {
        return QString();
    }
    QString path = QString::fromLocal8Bit(*folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Lets callers append "/name": "C:\Temp\" ends up as "C:/Temp".
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

// The last time of day and seed offset are shared by every thread, under a lock that also covers
// reading the time: calls then see the times in order, and a call of the same millisecond always
// follows the one before it. Each thread seeds a generator of its own.
QString CSystemUtil::getRandomString(int count) {
    static std::mutex stateMutex;
    static int lastTime = 0;
    static int lastOffset = 0;
    int time = 0;
    int offset = 0;
    {
        const std::lock_guard<std::mutex> lock(stateMutex);
        const QTime now = QTime::currentTime();
        time = now.isValid() ? now.msecsSinceStartOfDay() : 0;
        // Three calls in millisecond 5000, the first of them new to it, get the offsets 0, 10000
        // and 20000 and so the seeds 5000, 15000 and 25000. A new millisecond starts again at 0.
        offset = time == lastTime ? lastOffset + kSameMillisecondSeedStep : 0;
        lastTime = time;
        lastOffset = offset;
    }
    // One per thread, so that drawing the characters needs no lock.
    thread_local std::mt19937 generator;
    generator.seed(static_cast<std::mt19937::result_type>(time) +
                   static_cast<std::mt19937::result_type>(offset));
    QString text;
    for (int index = 0; index < count; ++index) {
        text += QLatin1Char(kRandomAlphabet[generator() % kRandomAlphabetSize]);
    }
    return text;
}

void CSystemUtil::hideWindowsFile(const QString& path) {
    mendor_hideFolder(path.toLocal8Bit().constData());
}

bool CSystemUtil::isLockableDeviceType(KestroDeviceType type) {
    // A range test that depends on the order of the enumerators: a type inserted between these two
    // becomes lockable.
    return type >= KestroDeviceType::KestroWW && type <= KestroDeviceType::KestroOne;
}

int CSystemUtil::killAppProcess(const QString& imageName) {
    return mendor_killProcesses(imageName.toStdWString().c_str());
}

void CSystemUtil::setSystemKeepAwake(bool on) {
    mendor_keepAwake(on);
}

// Splits at the dots, writes the three numbers back as text and compares that with the input. This
// catches what toUInt accepts in another spelling or turns into 0: "4.00.1" is rebuilt as "4.0.1"
// and "4.0" as "4.0.0", and since neither matches, both give 0, 0, 0.
void CSystemUtil::versionStrToNumbers(const QString& text, uint32_t numbers[3]) {
    numbers[0] = numbers[1] = numbers[2] = 0;
    QString work = text.toLower();
    if (work.startsWith(QLatin1Char('v'))) {
        work.remove(0, 1);
    }
    QString rest = work;
    for (int taken = 0; taken < 3;) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        // Without a further dot, or with one at the very start, the rest is taken as the last
        // number and the split ends.
        if (dot <= 0) {
            numbers[taken] = rest.toUInt();
            break;
        }
        numbers[taken++] = rest.left(dot).toUInt();
        rest = rest.mid(dot + 1);
    }
    const QString check =
        QStringLiteral("%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
    if (work.size() > check.size()) {
        work.truncate(check.size());
    }
    if (work != check) {
        numbers[0] = numbers[1] = numbers[2] = 0;
    }
}

QString CSystemUtil::getOrdinalNumberString(uint32_t number) {
    switch (number) {
        case 1:
            return QStringLiteral("1st");
        case 2:
            return QStringLiteral("2nd");
        case 3:
            return QStringLiteral("3rd");
        default:
            return QStringLiteral("%1th").arg(number);
    }
}
