/* Installing the tool package into the install folder without ever leaving a half-installed
 * tool: the package is unpacked beside the install folder's contents first, and only a package
 * that unpacked whole replaces what is installed. */
#ifndef RASKETT_TOOL_INSTALL_H
#define RASKETT_TOOL_INSTALL_H

#include "package_reader.h"

/* Unpacks `package` into a fresh folder inside `installFolder`; when every entry was written
 * and the package holds `toolEntry` ("<toolFolderName>/mendor.exe"), the package's tool folder
 * replaces the installed one and its other entries are moved into place. On any failure the
 * install folder is left as it was. */
tPackageResult updateKestro_PackageInstall(const char* package, const char* installFolder,
                                           const char* toolFolderName, const char* toolEntry);

#endif
