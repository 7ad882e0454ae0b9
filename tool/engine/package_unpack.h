// Unpacking the update tool's packages: the entries of a zip below one prefix, into a target
// folder. Every entry stays inside the target: a name that is absolute, names a drive or holds
// ".." refuses the archive, and the prefix must be a whole first path component ("fw" takes
// "fw/a.bin", never "fwx/a.bin"). Paths are in the tool's form.
#pragma once

#include <QString>

inline constexpr int kUnpackFailed = -1;
inline constexpr int kUnpackNoMemory = -104;

// Extracts the entries whose names begin with `prefix` and a separator into `targetFolder`,
// under the rest of their names, creating the folders they need; entries whose rest is empty or
// holds "__MACOSX" or "/.svn/" are passed over. 0 on success; minizip's error code, or
// kUnpackFailed, on the first failure (what was written so far stays). No password is used.
int do_extractTargerFolder(const QString& zipPath, const QString& targetFolder,
                           const QString& prefix, const char* password);

// Removes a folder with everything in it; what cannot be removed is logged and stays.
void removeFolderWithContents(const QString& folder);

// True when some entry name of the zip begins with `prefix`; false also when the zip cannot be
// read, or when a name too long to read whole comes before the first that begins so.
bool zipHasEntryWithPrefix(const QString& zipPath, const QString& prefix);
