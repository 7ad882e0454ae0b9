// Conversions between UTF-8 (the inner form of every CF string) and the encodings that
// CFString offers.
#pragma once

#include <CoreFoundation/CFString.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::cf {

// `bytes` in `encoding` as UTF-8; none when they are not valid in it or the encoding is unknown.
std::optional<std::string> decodeText(std::string_view bytes, CFStringEncoding encoding);

// Valid UTF-8 `text` as bytes in `encoding`; none when a character has no form in it.
std::optional<std::string> encodeText(std::string_view text, CFStringEncoding encoding);

// The code points of UTF-8 `text`; none when it is not strict UTF-8.
std::optional<std::vector<char32_t>> codePointsOf(std::string_view text);
// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t point);

// Number of UTF-16 code units of valid UTF-8 `text`.
CFIndex utf16Length(std::string_view text);

}  // namespace kestro::cf
