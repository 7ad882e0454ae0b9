// Returning text to a caller's buffer the way most Win32 queries do.
#pragma once

#include <algorithm>
#include <string>

#include "kestro_win32/base_types.h"

namespace kestro::win32 {

// Copies `text` with its terminator and returns its length without it; when the buffer is too
// small nothing is copied and the size needed (terminator included) is returned.
template <typename Char>
DWORD copyOrRequiredSize(const std::basic_string<Char>& text, Char* buffer, DWORD size) {
    if (buffer == nullptr || size <= text.size()) {
        return static_cast<DWORD>(text.size() + 1);
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = Char{0};
    return static_cast<DWORD>(text.size());
}

}  // namespace kestro::win32
