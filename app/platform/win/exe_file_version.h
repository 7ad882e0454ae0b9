// The version of a Windows program file, from its version resource.
#pragma once

#include <QString>

// Reads the "FileVersion" string of the first language of the file's version resource into
// `version`. False (with `version` untouched) when the file has no version resource or it
// cannot be read.
bool readExeFileVersion(const QString& path, QString& version);
