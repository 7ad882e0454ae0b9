// CFStringGetBytes: a range of a string converted character by character into a caller's
// buffer, as far as it fits.
#include <CoreFoundation/CFString.h>

#include <cstring>
#include <optional>
#include <string>

#include "cf_string.h"
#include "text_encoding.h"

namespace kestro::cf {

namespace {

// One character in `encoding`; none when it has no form there.
std::optional<std::string> encodeCharacter(char32_t point, CFStringEncoding encoding) {
    if (encoding == kCFStringEncodingUTF32LE) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>((point >> (8 * i)) & 0xFF);
        }
        return bytes;
    }
    std::string utf8;
    appendUtf8(utf8, point);
    return encodeText(utf8, encoding);
}

// A code point above the basic plane takes a surrogate pair in UTF-16, so U+1F600 counts as 2
// units and 'a' as 1; ranges and the returned count are measured this way.
CFIndex utf16Units(char32_t point) {
    return point >= 0x10000 ? 2 : 1;
}

}  // namespace

}  // namespace kestro::cf

using namespace kestro::cf;

// Positions count UTF-16 units while the text is walked by code point, so a surrogate pair is
// converted whole or not at all. For 'a', U+1F600, 'b' and range {1, 2}, 'a' is skipped, the pair
// is converted, and 'b' ends the loop because 3 + 1 > 3; the result is 2, with 4 bytes used in
// UTF-8.
extern "C" CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding encoding,
                                    UInt8 lossByte, Boolean, UInt8* buffer, CFIndex maxBufLen,
                                    CFIndex* usedBufLen) {
    const auto points = codePointsOf(textOf(theString, "CFStringGetBytes"));
    CFIndex position = 0;  // in UTF-16 code units
    CFIndex converted = 0;
    CFIndex used = 0;
    for (char32_t point : points.value_or(std::vector<char32_t>{})) {
        const CFIndex units = utf16Units(point);
        if (position < range.location) {
            position += units;
            continue;
        }
        if (position + units > range.location + range.length) {
            break;
        }
        std::optional<std::string> bytes = encodeCharacter(point, encoding);
        if (!bytes) {
            if (lossByte == 0) {
                break;
            }
            // The loss byte stands for the whole character: one output byte, yet `converted` still
            // grows by the character's 1 or 2 units.
            bytes = std::string(1, static_cast<char>(lossByte));
        }
        const auto size = static_cast<CFIndex>(bytes->size());
        // Without a buffer `maxBufLen` is ignored and `used` adds up the size the conversion
        // needs.
        if (buffer != nullptr) {
            if (used + size > maxBufLen) {
                break;
            }
            std::memcpy(buffer + used, bytes->data(), bytes->size());
        }
        used += size;
        position += units;
        converted += units;
    }
    if (usedBufLen != nullptr) {
        *usedBufLen = used;
    }
    return converted;
}
