#include "core/ssid_text.h"

#include "core/hexadecimal_digit.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr char kEncodedPrefix[] = "0x";
constexpr qsizetype kPercentGroupLength = 3;  // "%" and two digits

bool isPlainAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

QString encodeSsidForDevice(const QString& ssid) {
    if (isPlainAscii(ssid)) {
        return ssid;
    }
    const QByteArray percentEncoded = ssid.toUtf8().toPercentEncoding();
    QString encoded = QString::fromLatin1(kEncodedPrefix);
    for (qsizetype i = 0; i < percentEncoded.size();) {
        if (percentEncoded[i] == '%') {
            encoded += QString::fromLatin1(percentEncoded.mid(i + 1, 2));
            i += kPercentGroupLength;
        } else {
            encoded += QStringLiteral("%1").arg(static_cast<uchar>(percentEncoded[i]), 2, 16,
                                                QLatin1Char('0'));
            ++i;
        }
    }
    return encoded;
}

QString decodeSsidFromDevice(const QString& text) {
    if (!text.startsWith(QLatin1String(kEncodedPrefix)) || text.size() % 2 != 0) {
        return text;
    }
    // Each pair of digits is one byte; a pair that is no hexadecimal number stays as it was,
    // as its percent group would.
    QByteArray bytes;
    qsizetype groups = 0;
    for (qsizetype i = 2; i < text.size(); i += 2, ++groups) {
        const QString pair = text.mid(i, 2);
        if (isHexadecimalDigit(pair[0]) && isHexadecimalDigit(pair[1])) {
            bytes.append(static_cast<char>(pair.toUInt(nullptr, 16)));
        } else {
            bytes.append('%').append(pair.toUtf8());
        }
    }
    const QString decoded = QString::fromUtf8(bytes);
    // Nothing decoded: the digits were no hexadecimal digits, and the text is shown as it came.
    return decoded.size() == groups * kPercentGroupLength ? text : decoded;
}
