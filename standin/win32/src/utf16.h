// Text in WCHAR units: on this host WCHAR is wchar_t and holds UTF-16 code units, as WCHAR text
// does on Windows. Malformed input becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kestro::win32 {

// UTF-8 text as UTF-16 units, one per wchar_t.
std::wstring toUtf16Units(std::string_view utf8);

// UTF-16 units (one per wchar_t) as UTF-8 text.
std::string fromUtf16Units(std::wstring_view units);

}  // namespace kestro::win32
