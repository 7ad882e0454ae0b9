// Immutable Unicode strings.
#pragma once

#include <CoreFoundation/CFBase.h>

CF_EXTERN_C_BEGIN

typedef UInt32 CFStringEncoding;

enum {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingUTF32LE = 0x1c000100,
};
#define kCFStringEncodingInvalidId (0xffffffffU)

CFTypeID CFStringGetTypeID(void);

// A string from NUL-terminated bytes in `encoding`; NULL when the bytes are not valid in it.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                      CFStringEncoding encoding);

// Length in UTF-16 code units (a character outside the Basic Multilingual Plane counts 2).
CFIndex CFStringGetLength(CFStringRef theString);

// Writes the string in `encoding` and a terminating NUL into `buffer`. false when a character
// has no form in the encoding or the text with its NUL needs more than `bufferSize` bytes.
Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding);

// Converts the characters of `range` (UTF-16 code units) into `encoding`, character by
// character, as far as they fit into `maxBufLen` bytes of `buffer` (a NULL buffer only counts).
// A character without a form in the encoding becomes `lossByte`, or ends the conversion when
// `lossByte` is 0. Returns the number of UTF-16 code units converted; `usedBufLen`, when given,
// receives the bytes written. No terminating NUL is written.
CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding encoding,
                         UInt8 lossByte, Boolean isExternalRepresentation, UInt8* buffer,
                         CFIndex maxBufLen, CFIndex* usedBufLen);

// The encoding of the system's legacy 8-bit text (Mac Roman on a Western system).
CFStringEncoding CFStringGetSystemEncoding(void);

// Constant strings: one immortal object per distinct text, never to be released by its user.
CFStringRef kestroCFStringMakeConstant(const char* cStr);
#define CFSTR(cStr) kestroCFStringMakeConstant("" cStr "")

CF_EXTERN_C_END
