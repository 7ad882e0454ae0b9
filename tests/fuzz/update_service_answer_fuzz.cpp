// The update web service's answers: the version query's JSON, the MD5 text and a redirect's
// Location, read from any bytes. The same bytes also describe a version answer that is well-formed
// JSON (which member has which kind of value), so that every input reaches the reading of the
// members, and what is read is held against what the answer says: an integer member reads as its
// value within 0..2^32-1 and as 0 outside, a text member as its text or its integer, anything
// else as empty.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "input_reader.h"
#include "update/update_service_protocol.h"

namespace {

using Bytes = kestro::fuzz::InputReader;

// A text of up to 255 bytes, its length first.
QByteArray textFrom(Bytes& bytes) {
    const std::vector<uint8_t> taken = bytes.bytes(bytes.byte());
    return QByteArray(reinterpret_cast<const char*>(taken.data()),
                      static_cast<qsizetype>(taken.size()));
}

// Integers whose JSON form reads back as the same integer everywhere.
constexpr int64_t kExactLimit = int64_t{1} << 53;

// One member as the answer gives it, and what it must read as (none: not checked).
struct Member {
    std::optional<QJsonValue> value;
    std::optional<uint32_t> asInteger;
    std::optional<QString> asText;
};

Member memberFrom(Bytes& bytes) {
    const uint8_t kind = bytes.byte() % 8;
    switch (kind) {
        case 0:
            return {std::nullopt, 0, QString()};
        case 1:
        case 2: {
            // A JSON integer, or the same as a string of decimal digits (with a sign when below
            // zero).
            const uint64_t bits = bytes.doubleWord();
            int64_t number = 0;
            std::memcpy(&number, &bits, sizeof number);
            number %= kExactLimit;
            if (bytes.byte() & 1) {
                number &= 0x1FFFFFFFF;  // near the 32-bit limit more often
            }
            const std::optional<uint32_t> read =
                number >= 0 && number <= UINT32_MAX ? uint32_t(number) : 0;
            if (kind == 1) {
                return {QJsonValue(static_cast<qint64>(number)), read, QString::number(number)};
            }
            return {QJsonValue(QString::number(number)), read, QString::number(number)};
        }
        case 3: {
            const QString text = QString::fromUtf8(textFrom(bytes));
            return {QJsonValue(text), std::nullopt, text};
        }
        case 4:
            return {QJsonValue(bytes.byte() & 1 ? true : false), 0, QString()};
        case 5:
            return {QJsonValue(QJsonValue::Null), 0, QString()};
        case 6:
            return {QJsonValue(QJsonArray{1, QStringLiteral("2")}), 0, QString()};
        default:
            return {QJsonValue(QJsonObject{{QStringLiteral("Info_id"), 3}}), 0, QString()};
    }
}

void expect(bool held, const char* what) {
    if (!held) {
        std::fprintf(stderr, "%s read wrong\n", what);
        std::abort();
    }
}

void readWellFormedAnswer(const uint8_t* data, size_t size) {
    Bytes bytes(data, size);
    const char* const names[] = {"Info_id", "AppSize", "Version", "AppName"};
    Member members[4];
    QJsonObject object;
    for (int i = 0; i < 4; ++i) {
        members[i] = memberFrom(bytes);
        if (members[i].value) {
            object.insert(QLatin1String(names[i]), *members[i].value);
        }
    }
    const update_protocol::PackageDescription read = update_protocol::parsePackageDescription(
        QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    expect(!members[0].asInteger || read.infoId == *members[0].asInteger, "Info_id");
    expect(!members[1].asInteger || read.appSize == *members[1].asInteger, "AppSize");
    expect(!members[2].asText || read.version == *members[2].asText, "Version");
    expect(!members[3].asText || read.appName == *members[3].asText, "AppName");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    update_protocol::parsePackageDescription(update_protocol::bodyText(body));
    update_protocol::parsePackageDescription(QString::fromUtf8(body));
    update_protocol::md5Text(body);
    update_protocol::isFollowableRedirect(body);
    update_protocol::locationText(body);
    readWellFormedAnswer(data, size);
    return 0;
}
