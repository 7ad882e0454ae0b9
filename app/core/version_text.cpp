/*
 * Splits both texts at the dots and compares the parts as numbers, so 4.0.10 is newer than 4.0.9,
 * which a plain text comparison would reverse.
 */
#include "core/version_text.h"

#include <QList>
#include <QStringList>

namespace {

// An empty text still gives one part, 0, because split keeps empty parts.
QList<quint32> versionParts(const QString& text) {
    QList<quint32> values;
    for (const QString& part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const uint value = part.trimmed().toUInt(&ok, 10);
        values.append(ok ? value : 0);
    }
    return values;
}

}  // namespace

int compareVersionTexts(const QString& a, const QString& b) {
    const QList<quint32> first = versionParts(a);
    const QList<quint32> second = versionParts(b);
    for (qsizetype i = 0; i < second.size(); ++i) {
        const quint32 value = i < first.size() ? first[i] : 0;
        if (value < second[i]) {
            return -1;
        }
        if (value > second[i]) {
            return 1;
        }
    }
    return first.size() > second.size() ? 1 : 0;
}
