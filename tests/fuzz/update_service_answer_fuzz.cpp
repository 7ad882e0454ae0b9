// The update web service's answers: the version query's JSON, the MD5 text and a redirect's
// Location, read from any bytes.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "update/update_service_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    update_protocol::parsePackageDescription(update_protocol::bodyText(body));
    update_protocol::parsePackageDescription(QString::fromUtf8(body));
    update_protocol::md5Text(body);
    update_protocol::isFollowableRedirect(body);
    update_protocol::locationText(body);
    return 0;
}
