/*
 * Builds the addresses of the update service and turns its answers into plain values, with no
 * network access and no state. Bodies and redirect locations go through bodyText, and the text of
 * a version answer is then given to parsePackageDescription. A field that is missing or out of
 * range becomes 0 or empty text rather than an error, so callers have to test the values.
 */
#include "update/update_service_protocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <limits>

namespace update_protocol {

namespace {

constexpr char kProbePath[] = "/api/application/newVersion/1";
constexpr char kVersionQueryPath[] = "/api/application/update/15/";
constexpr char kApplicationVersion[] = "v2.2.0";
constexpr char kQueryStart[] = "?param=VX40-v2.0&param=";
constexpr char kMd5Path[] = "/api/download/md5/";
constexpr char kFilePath[] = "/api/download/file/";
constexpr int kMd5Length = 32;

// Takes a JSON number or a decimal string and gives 0 for what does not fit: "4294967295" is kept,
// while "4294967296", "-1" and "12a" become 0.
uint32_t readInteger(const QJsonValue& value) {
    qint64 number = 0;
    if (value.isString()) {
        bool ok = false;
        number = value.toString().toLongLong(&ok, 10);
        if (!ok) {
            return 0;
        }
    } else {
        number = value.toInteger(0);
    }
    return number >= 0 && number <= std::numeric_limits<uint32_t>::max()
               ? static_cast<uint32_t>(number)
               : 0;
}

QString readText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        // The smallest qint64 serves as the mark for "not a whole number": 12 gives "12", while
        // 1.5 returns the mark and is formatted from the double as "1.5".
        const qint64 integer = value.toInteger(std::numeric_limits<qint64>::min());
        return integer != std::numeric_limits<qint64>::min() ? QString::number(integer)
                                                             : QString::number(value.toDouble());
    }
    return {};
}

}  // namespace

QString probeUrl(const QString& base) {
    return base + QLatin1String(kProbePath);
}

QString versionQueryUrl(const QString& base, const char* productCode) {
    return base + QLatin1String(kVersionQueryPath) + QLatin1String(kApplicationVersion) +
           QLatin1String(kQueryStart) + QLatin1String(productCode);
}

QString md5Url(const QString& base, uint32_t infoId) {
    return base + QLatin1String(kMd5Path) + QString::number(infoId);
}

QString fileUrl(const QString& base, uint32_t infoId) {
    return base + QLatin1String(kFilePath) + QString::number(infoId);
}

QString bodyText(const QByteArray& body) {
    const qsizetype zero = body.indexOf('\0');
    // Latin-1 maps each byte to one character, so the conversion cannot fail; the bytes "ab",
    // zero, "cd" give "ab".
    return QString::fromLatin1(zero < 0 ? body : body.left(zero));
}

PackageDescription parsePackageDescription(const QString& answer) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        return {};
    }
    const QJsonObject object = document.object();  // empty for an array
    PackageDescription description;
    description.infoId = readInteger(object.value(QLatin1String("Info_id")));
    description.version = readText(object.value(QLatin1String("Version")));
    description.appName = readText(object.value(QLatin1String("AppName")));
    description.appSize = readInteger(object.value(QLatin1String("AppSize")));
    return description;
}

// Whatever follows the first 32 characters, such as a line end, is dropped; a shorter body comes
// back at its own length.
QString md5Text(const QByteArray& body) {
    return bodyText(body).left(kMd5Length);
}

QString locationText(const QByteArray& location) {
    return bodyText(location);
}

// Only an absolute https address with a host passes: "/file/7" has no scheme and is refused, as is
// any http address.
bool isFollowableRedirect(const QByteArray& location) {
    const QUrl target(locationText(location));
    return target.isValid() && target.scheme() == QLatin1String("https") &&
           !target.host().isEmpty();
}

}  // namespace update_protocol
