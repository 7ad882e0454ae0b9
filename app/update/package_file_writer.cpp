/*
 * Stages a package under a ".part" name and renames it once complete. Calls run open, write for
 * each block, then commit; m_failed, once set by open or write, makes later writes and the commit
 * fail.
 */
#include "update/package_file_writer.h"

#include <QDebug>
#include <QFileInfo>

#include "core/platform_paths.h"
#include "core/tarpex_log_categories.h"
#include "update/package_entry_files.h"

namespace {

QString partialPathOf(const QString& packageHostPath) {
    return packageHostPath + QStringLiteral(".part");
}

}  // namespace

// m_partial is built from m_packageHostPath, so that member must stay declared before it.
PackageFileWriter::PackageFileWriter(const QString& packagePath)
    : m_packageFolder(QFileInfo(packagePath).path()),
      m_packageHostPath(platformPath(packagePath)),
      m_partial(partialPathOf(m_packageHostPath)) {}

PackageFileWriter::~PackageFileWriter() {
    discard();
}

bool PackageFileWriter::open(qint64 length) {
    m_length = length;
    const std::optional<uint64_t> room = package_entry_files::freeBytesAt(m_packageFolder);
    // Unknown free space does not refuse the package; a negative length does, before the cast
    // could turn it into a huge number.
    if (length < 0 || (room && uint64_t(length) > *room)) {
        qCDebug(tarpexUpdateLog) << "PackageFileWriter : no room for" << length << "bytes in"
                                 << m_packageFolder;
        m_failed = true;
        return false;
    }
    m_failed = !m_partial.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return !m_failed;
}

bool PackageFileWriter::write(const char* data, qint64 size) {
    if (m_failed) {
        return false;
    }
    // With 100 bytes announced and 90 written, a block of 10 passes and one of 11 fails.
    if (size > m_length - m_size) {
        qCDebug(tarpexUpdateLog) << "PackageFileWriter : more than the announced" << m_length
                                 << "bytes";
        m_failed = true;
        return false;
    }
    m_md5.add(data, size);
    if (m_partial.write(data, size) != size) {
        qCDebug(tarpexUpdateLog) << "PackageFileWriter : write file failed"
                                 << m_partial.errorString();
        m_failed = true;
        return false;
    }
    m_size += size;
    return true;
}

QString PackageFileWriter::md5Hex() {
    return QString::fromLatin1(m_md5.result().toHex());
}

bool PackageFileWriter::commit() {
    // Flushing first reveals a late write error while the previous package file still stands.
    // Length and hash are not compared here.
    if (m_failed || !m_partial.flush()) {
        discard();
        return false;
    }
    m_partial.close();
    // QFile::rename does not overwrite, so the old package must go first.
    QFile::remove(m_packageHostPath);
    if (!m_partial.rename(m_packageHostPath)) {
        discard();
        return false;
    }
    return true;
}

void PackageFileWriter::discard() {
    // A successful rename changes m_partial's file name, so the destructor's discard leaves a
    // committed package alone.
    if (m_partial.fileName() == partialPathOf(m_packageHostPath)) {
        m_partial.close();
        QFile::remove(m_partial.fileName());
    }
}
