// Property lists in their XML form: dictionaries, arrays, strings, integers, reals and Booleans.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFData.h>

CF_EXTERN_C_BEGIN

typedef CFTypeRef CFPropertyListRef;
typedef const struct kestro_CFError* CFErrorRef;

typedef CFIndex CFPropertyListFormat;
enum {
    kCFPropertyListOpenStepFormat = 1,
    kCFPropertyListXMLFormat_v1_0 = 100,
    kCFPropertyListBinaryFormat_v1_0 = 200,
};

// Options of CFPropertyListCreateWithData: which parts of the result may be changed.
enum {
    kCFPropertyListImmutable = 0,
    kCFPropertyListMutableContainers = 1,
    kCFPropertyListMutableContainersAndLeaves = 2,
};

// The property list that `data` holds in XML, owned by the caller; containers are always
// created mutable. NULL when the data is not a well-formed XML property list of the types
// above; `error`, when given, is then set to NULL (the stand-in has no error objects).
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef allocator, CFDataRef data,
                                               CFOptionFlags options, CFPropertyListFormat* format,
                                               CFErrorRef* error);

// The XML form of `propertyList`, owned by the caller; NULL for another format or for a list
// holding objects of other types.
CFDataRef CFPropertyListCreateData(CFAllocatorRef allocator, CFPropertyListRef propertyList,
                                   CFPropertyListFormat format, CFOptionFlags options,
                                   CFErrorRef* error);

CF_EXTERN_C_END
