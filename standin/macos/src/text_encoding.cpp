/*
 * Converts text between UTF-8 and the bytes of UTF-8, ASCII or Mac Roman, and gives none for any
 * other encoding. Strict parsing into code points is the base: decoding uses it to check UTF-8
 * input, and encoding uses it to get the characters that it maps to single bytes. One table serves
 * both Mac Roman directions, indexed by byte when decoding and searched by code point when
 * encoding. Nothing is shared between calls, and a failed conversion yields no partial result.
 */
#include "text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kestro::cf {

namespace {

// Unicode code points of the Mac Roman bytes 0x80-0xFF; 0x00-0x7F are ASCII.
constexpr std::array<char32_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // 0xF8
};

}  // namespace

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::vector<char32_t>> codePointsOf(std::string_view text) {
    std::vector<char32_t> points;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        char32_t point = 0;
        // Smallest code point that needs a sequence of this length; it stays 0 for ASCII, so the
        // check below cannot reject a single byte.
        char32_t minimum = 0;
        if (lead < 0x80) {
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, point = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, point = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, point = lead & 0x07, minimum = 0x10000;
        } else {
            // Reached by a stray continuation byte (0x80-0xBF) and by 0xF8 and above, none of
            // which can start a sequence.
            return std::nullopt;
        }
        // The loop condition keeps i below the size, so the subtraction cannot wrap. With 3 bytes
        // of text and a lead of 0xE2 at index 2, extra is 2 but 0 bytes remain, so the cut
        // sequence is refused before any read past the end.
        if (extra > text.size() - i - 1) {
            return std::nullopt;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six low bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        // Refuses, for example, C0 80 (0 in two bytes, below 0x80), F4 90 80 80 (0x110000) and ED
        // A0 80 (the surrogate 0xD800).
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

// Picks the shortest form by range and does not check the point itself, so surrogates and values
// above 0x10FFFF must be kept out by the caller.
void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

namespace {

std::optional<char> macRomanByteOf(char32_t point) {
    if (point < 0x80) {
        return static_cast<char>(point);
    }
    // A linear search is enough for 128 entries. The position found is the byte's offset from
    // 0x80: U+20AC is at index 0x5B, which gives byte 0xDB.
    const auto* found = std::find(kMacRomanHigh.begin(), kMacRomanHigh.end(), point);
    if (found == kMacRomanHigh.end()) {
        return std::nullopt;
    }
    return static_cast<char>(0x80 + (found - kMacRomanHigh.begin()));
}

}  // namespace

std::optional<std::string> decodeText(std::string_view bytes, CFStringEncoding encoding) {
    switch (encoding) {
        case kCFStringEncodingUTF8:
            // Only validity matters here; the code points are dropped and the input is returned
            // unchanged.
            if (!codePointsOf(bytes)) {
                return std::nullopt;
            }
            return std::string(bytes);
        case kCFStringEncodingASCII:
            if (std::any_of(bytes.begin(), bytes.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
                return std::nullopt;
            }
            return std::string(bytes);
        case kCFStringEncodingMacRoman: {
            std::string text;
            for (char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                // Each of the 256 byte values has a code point, so this case cannot fail.
                // Subtracting 0x80 keeps the index within 0-127: byte 0xDB reads entry 0x5B,
                // U+20AC, and appends E2 82 AC.
                appendUtf8(text, byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]);
            }
            return text;
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> encodeText(std::string_view text, CFStringEncoding encoding) {
    if (encoding == kCFStringEncodingUTF8) {
        // Copied without a check; the caller vouches that the text is valid UTF-8.
        return std::string(text);
    }
    // Tested before parsing, so an unknown encoding gives none even for empty text.
    if (encoding != kCFStringEncodingASCII && encoding != kCFStringEncodingMacRoman) {
        return std::nullopt;
    }
    const auto points = codePointsOf(text);
    if (!points) {
        return std::nullopt;
    }
    std::string bytes;
    for (char32_t point : *points) {
        // One code point must become exactly one byte. There is no composing: U+00E9 becomes Mac
        // Roman 0x8E, but "e" followed by U+0301 fails, as the accent has no entry of its own.
        const std::optional<char> byte =
            encoding == kCFStringEncodingASCII
                ? (point < 0x80 ? std::optional(static_cast<char>(point)) : std::nullopt)
                : macRomanByteOf(point);
        if (!byte) {
            return std::nullopt;
        }
        bytes += *byte;
    }
    return bytes;
}

CFIndex utf16Length(std::string_view text) {
    CFIndex units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, so each character counts once, at its lead byte.
        // Characters of 1, 3 and 4 bytes give 1 + 1 + 2 = 4 units.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;  // a four-byte form is a surrogate pair in UTF-16
        }
    }
    return units;
}

}  // namespace kestro::cf
