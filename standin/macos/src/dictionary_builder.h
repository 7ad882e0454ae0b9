// Builds a CFType dictionary from values that the builder takes over: every value put in is
// owned by the dictionary alone afterwards.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>
#include <utility>

#include "cf_string.h"

namespace kestro::cf {

class DictionaryBuilder {
  public:
    DictionaryBuilder()
        : dictionary_(CFDictionaryCreateMutable(kCFAllocatorDefault, 0,
                                                &kCFTypeDictionaryKeyCallBacks,
                                                &kCFTypeDictionaryValueCallBacks)) {}
    ~DictionaryBuilder() {
        if (dictionary_ != nullptr) {
            CFRelease(dictionary_);
        }
    }
    DictionaryBuilder(const DictionaryBuilder&) = delete;
    DictionaryBuilder& operator=(const DictionaryBuilder&) = delete;

    // Stores `ownedValue` and gives up the caller's reference to it.
    void put(CFStringRef key, CFTypeRef ownedValue) {
        CFDictionarySetValue(dictionary_, key, ownedValue);
        CFRelease(ownedValue);
    }
    void text(CFStringRef key, const std::string& value) { put(key, createString(value)); }
    void number(CFStringRef key, SInt32 value) {
        put(key, CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value));
    }
    void flag(CFStringRef key, bool value) {
        put(key, CFRetain(value ? kCFBooleanTrue : kCFBooleanFalse));
    }

    // Hands the dictionary, with its one reference, to the caller.
    CFMutableDictionaryRef take() { return std::exchange(dictionary_, nullptr); }

  private:
    CFMutableDictionaryRef dictionary_;
};

}  // namespace kestro::cf
