// Which names and link targets of a package's entries may be written into an install folder.
// A package comes from the network: an entry that would land outside the install folder, or a
// link that would lead out of it, refuses the package.
#pragma once

#include <QByteArray>

namespace package_entry_path {

// A relative name without any ".." part that this system writes as itself (see
// package_entry_files::namesItsOwnFile); "/" and "\\" both separate parts, and a leading
// separator or drive letter ("C:") makes a name absolute.
bool isSafeEntryName(const QByteArray& name);

// A relative target that, read part by part from the folder of the link entry `linkName`, never
// leaves the install folder and does not end at the install folder itself. Links already in the
// folder can still bend such a path: the extraction checks the real paths as well.
bool isSafeLinkTarget(const QByteArray& linkName, const QByteArray& target);

}  // namespace package_entry_path
