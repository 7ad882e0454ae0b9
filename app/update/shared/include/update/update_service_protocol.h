// The update web service as the program speaks it: the addresses of its four requests and the
// reading of its answers. Pure functions; the requests themselves are sent elsewhere.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace update_protocol {

// The product code of this build in the version query.
extern const char kProductCode[];

QString probeUrl(const QString& base);
// The version query for a product code; the one-argument form asks for this build's product.
QString versionQueryUrl(const QString& base, const char* productCode);
inline QString versionQueryUrl(const QString& base) {
    return versionQueryUrl(base, kProductCode);
}
QString md5Url(const QString& base, uint32_t infoId);
QString fileUrl(const QString& base, uint32_t infoId);

// The package the service offers; infoId 0 means none.
struct PackageDescription {
    uint32_t infoId = 0;
    QString version;
    QString appName;
    uint32_t appSize = 0;
};

// A body as the service's texts are read: up to its first zero byte, as Latin-1.
QString bodyText(const QByteArray& body);
// The version query's answer. Text that is not JSON describes no package; a JSON value other
// than an object counts as an empty object. Integers are JSON integers or strings of decimal
// digits; a value outside 0..2^32-1 reads as 0.
PackageDescription parsePackageDescription(const QString& answer);
// The MD5 text of an answer: its first 32 characters.
QString md5Text(const QByteArray& body);

// A redirect is followed only to an address whose server is verified again.
bool isFollowableRedirect(const QByteArray& location);
// The Location value of an answer: up to its first zero byte, as Latin-1.
QString locationText(const QByteArray& location);

}  // namespace update_protocol
