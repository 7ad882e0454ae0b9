// File-system URLs.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFString.h>

CF_EXTERN_C_BEGIN

typedef const struct kestro_CFURL* CFURLRef;

typedef CFIndex CFURLPathStyle;
enum {
    kCFURLPOSIXPathStyle = 0,
};

CFTypeID CFURLGetTypeID(void);
// A file URL for a POSIX path; a relative path is taken against the current folder at the
// time of the call. NULL for an empty path or another path style.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef filePath,
                                       CFURLPathStyle pathStyle, Boolean isDirectory);
// The path as NUL-terminated bytes, without a trailing slash (except for "/"); relative paths
// stay relative unless `resolveAgainstBase`. false when the path and its NUL need more than
// `maxBufLen` bytes.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer,
                                         CFIndex maxBufLen);

CF_EXTERN_C_END
