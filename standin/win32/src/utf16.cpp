/*
 * Converts text between UTF-8 bytes and UTF-16 units held one per wchar_t. Both directions go
 * through a single code point: the input is decoded to a char32_t, with U+FFFD in place of
 * whatever is malformed, and then encoded in the other form. Neither direction reports an error,
 * and empty input gives empty output.
 */
#include "utf16.h"

#include <cstdint>

namespace kestro::win32 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one UTF-8 sequence at `text[i]`, advancing `i`; overlong forms, surrogates and values
// above U+10FFFF count as malformed.
char32_t decodeOne(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // A byte that does not continue the sequence is left unread, so the next call starts at it: E2
    // 41 gives U+FFFD and then "A".
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || !isContinuation(static_cast<unsigned char>(text[i]))) {
            return kReplacement;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80. The whole
    // sequence is consumed by now and yields one U+FFFD.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    return value;
}

void appendUtf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

}  // namespace

std::wstring toUtf16Units(std::string_view utf8) {
    std::wstring units;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t value = decodeOne(utf8, i);
        if (value >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits (0x3D) give D83D and its lower
            // ten (0x200) give DE00.
            units += static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10));
            units += static_cast<wchar_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            units += static_cast<wchar_t>(value);
        }
    }
    return units;
}

std::string fromUtf16Units(std::wstring_view units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<uint32_t>(units[i]);
        // wchar_t is wider than 16 bits on this host, so an element may hold more than a UTF-16
        // unit can.
        char32_t value = unit > 0xFFFF ? kReplacement : unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            const auto low = static_cast<uint32_t>(units[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                value = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                // The low surrogate is used up as well; otherwise the next round would take it for
                // a lone one.
                ++i;
            } else {
                value = kReplacement;
            }
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            value = kReplacement;  // a lone surrogate
        }
        appendUtf8(out, value);
    }
    return out;
}

}  // namespace kestro::win32
