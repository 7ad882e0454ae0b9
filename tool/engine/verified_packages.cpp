/*
 * Remembers an expected MD5 per package path in one shared map and later hashes the file anew to
 * compare.
 */
#include "verified_packages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutexLocker>

#include "core/platform_paths.h"

QString md5OfFile(const QString& path) {
    QFile file(platformPath(path));
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

VerifiedPackages& VerifiedPackages::instance() {
    static VerifiedPackages packages;
    return packages;
}

void VerifiedPackages::remember(const QString& path, const QString& md5) {
    const QMutexLocker locker(&m_mutex);
    m_md5ByPath.insert(path, md5.toLower());
}

bool VerifiedPackages::stillMatches(const QString& path) const {
    QString expected;
    {
        const QMutexLocker locker(&m_mutex);
        expected = m_md5ByPath.value(path);
    }
    // An unknown path and an unreadable file both yield an empty string, so without the first test
    // the two would compare equal.
    return !expected.isEmpty() && md5OfFile(path) == expected;
}
