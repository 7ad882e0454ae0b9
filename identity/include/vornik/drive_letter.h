// The drive letter that a Windows path names. Shared by the identity lookup and the HID layer's
// volume search, which open the volume "\\?\X:" of that letter.
#pragma once

#include <cctype>

namespace vornik {

// A path names a drive when its first character is a letter and the path is that letter alone
// ("E", as the update tool passes it) or goes on with a colon ("E:", "E:\Setup\tarpex.exe").
// Relative, UNC and empty paths name none. Returns the letter, or 0.
inline char driveLetterOf(const char* path) {
    if (path == nullptr || !std::isalpha(static_cast<unsigned char>(path[0]))) {
        return 0;
    }
    return path[1] == '\0' || path[1] == ':' ? path[0] : 0;
}

}  // namespace vornik
