// The packages whose MD5 the update service vouched for in this run, and the check that a
// package file still matches it. The unpacking remembers each package it checked; the install
// threads check the file again before a second-generation dongle is sent it, since the file may
// have changed on disk since. Thread-safe.
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// Lower-case hexadecimal MD5 of a file in the tool's form; empty when it cannot be read.
QString md5OfFile(const QString& path);

class VerifiedPackages {
  public:
    static VerifiedPackages& instance();

    // `path` matched `md5` when it was last checked.
    void remember(const QString& path, const QString& md5);
    // True when `path` was checked in this run and its content still has that MD5.
    bool stillMatches(const QString& path) const;

  private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_md5ByPath;  // under m_mutex
};
