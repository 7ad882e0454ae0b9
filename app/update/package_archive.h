// Extraction of the zip archives the updater installs from: one entry, every entry (with links
// and Unix modes where the build restores them), or the entries below one folder; and the count
// of entries that drives the progress. Paths are in the program's form; backslashes become
// slashes and the destination gets a trailing slash.
//
// Every entry stays inside the destination, with every link already written followed: a name
// that is absolute or holds "..", a link whose target leads out (alone or through other links),
// a write through a link that leads out, all stop the extraction with kOutputFailed, and an
// extraction that stops removes the links it made. Files whose declared sizes exceed the free
// space of the destination, and a name longer than 511 bytes (never cut to fit), stop it with
// kOutputFailed before anything is written. Modes keep only the permission bits that are
// neither set-id, sticky nor group- or other-writable. A damaged archive (failed check sum,
// truncated data) stops it with minizip's error code.
//
// The folders an entry needs are made, every missing level; an entry whose file, folder or mode
// cannot be made (a part too long, a file where a folder must go) stops the extraction with
// kOutputFailed, so an application is never reported installed with a part missing.
#pragma once

#include <QString>
#include <functional>

namespace package_archive {

inline constexpr int kOutputFailed = -1;
inline constexpr int kNoCopyBuffer = -104;

// Called after each counted entry with the number counted so far and the total.
using Progress = std::function<void(qint64 done, qint64 total)>;

// The entry named exactly `entryName`, written to the destination under its base name. 0 also
// when no entry has that name.
int extractOneEntry(const QString& zip, const QString& destination, const QString& entryName);
// Every entry, to the destination under its name.
int extractAll(const QString& zip, const QString& destination, const Progress& progress);
// The entries whose names begin with `prefix`, to the destination under the rest of the name.
int extractFolder(const QString& zip, const QString& destination, const QString& prefix,
                  const Progress& progress);
// The number of entries, or of those whose names begin with `prefix`.
int countEntries(const QString& zip, const QString& prefix, unsigned* count);

}  // namespace package_archive
