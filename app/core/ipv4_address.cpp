#include "core/ipv4_address.h"

#include <QList>
#include <QStringView>

namespace {

constexpr int kPartCount = 4;
constexpr unsigned kLargestPart = 255;

// A part's value, or none when it holds anything but decimal digits or exceeds 255. An empty
// part reads as 0; the caller decides whether that is allowed.
std::optional<uint8_t> partValue(QStringView part) {
    unsigned value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c.unicode() - '0');
        if (value > kLargestPart) {
            return std::nullopt;
        }
    }
    return static_cast<uint8_t>(value);
}

}  // namespace

std::optional<std::array<uint8_t, 4>> parseIPv4Address(const QString& text) {
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('.'));
    if (parts.size() != kPartCount || parts.last().isEmpty()) {
        return std::nullopt;
    }
    std::array<uint8_t, 4> address{};
    for (int i = 0; i < kPartCount; ++i) {
        const std::optional<uint8_t> value = partValue(parts[i]);
        if (!value) {
            return std::nullopt;
        }
        address[static_cast<size_t>(i)] = *value;
    }
    return address;
}

QString ipv4AddressText(const std::array<uint8_t, 4>& address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address[0])
        .arg(address[1])
        .arg(address[2])
        .arg(address[3]);
}
