// Takes a downloaded package as it arrives: hashes it with MD5 (on a thread of its own) and
// writes it to a partial file beside the package file, so a package of any size passes through
// small buffers. The package's announced length bounds it: the writer starts only when the disk
// has room for that many bytes and fails as soon as more arrive, so a peer that sends more than
// it announced cannot fill the disk. Only a package that passed its checks becomes the package
// file (commit); anything else is removed, also when the writer is destroyed uncommitted.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "update/background_md5.h"

class PackageFileWriter {
  public:
    // `packagePath`: the package file, in the program's form.
    explicit PackageFileWriter(const QString& packagePath);
    ~PackageFileWriter();
    PackageFileWriter(const PackageFileWriter&) = delete;
    PackageFileWriter& operator=(const PackageFileWriter&) = delete;

    // Creates (or truncates) the partial file of a package of `length` bytes; false when the
    // package's disk has no room for them (nothing is written then) or the file cannot be
    // written.
    bool open(qint64 length);
    // Hashes and writes; false when the write failed or would take the package beyond its
    // length (the writer then stays failed).
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& block) { return write(block.constData(), block.size()); }
    qint64 size() const { return m_size; }
    bool failed() const { return m_failed; }
    // MD5 of everything written, 32 lower-case hexadecimal characters.
    QString md5Hex();
    // Closes the partial file and puts it in the package file's place; false on failure (the
    // partial file is removed then).
    bool commit();
    // Closes and removes the partial file.
    void discard();

  private:
    const QString m_packageFolder;  // program form
    const QString m_packageHostPath;
    QFile m_partial;
    BackgroundMd5 m_md5;
    qint64 m_length = 0;
    qint64 m_size = 0;
    bool m_failed = false;
};
