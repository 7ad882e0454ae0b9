// The Windows calls of the update tool's system utilities, in plain Win32 without Qt.
#pragma once

#include <optional>
#include <string>

// The value of an environment variable; none when it is not set.
std::optional<std::string> mendor_environmentVariable(const char* name);

// The user's temporary folder as Windows names it ("C:\Users\me\AppData\Local\Temp\"); none when
// it cannot be had.
std::optional<std::string> mendor_temporaryFolder();

// Adds the hidden attribute to an existing folder; files and missing paths are left alone.
void mendor_hideFolder(const char* path);

// Ends every process whose image name equals `imageName` exactly (case-sensitive), with exit
// code 0; the number ended (0 when the process list cannot be had).
int mendor_killProcesses(const wchar_t* imageName);

// On: the system and the display are required, continuously; off: the continuous flag alone.
void mendor_keepAwake(bool on);

// How reading a program file's "FileVersion" ended.
enum class FileVersionRead {
    Read,
    NoResource,      // the file has no version resource
    ResourceFailed,  // the resource could not be read
    NoTranslation,   // no language and code page pair
    NoFileVersion,   // no "FileVersion" for the first pair
};

// The "FileVersion" string of the program file `path` (in the system code page), for the first
// language and code page pair of its version resource, in the system code page.
FileVersionRead mendor_fileVersion(const char* path, std::string& version);

// The bytes the caller may still write to the volume holding `folder`; none when unknown.
std::optional<unsigned long long> mendor_freeBytes(const char* folder);
