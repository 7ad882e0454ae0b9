// What the platform-free search code asks of the platform back end.
#pragma once

#include "hid/hid.h"

// Held around the searches by report size, product string and serial number: the macOS back end
// keeps a search from overlapping a write with the process-wide write lock; on Windows searches
// take no lock. RAII so every return path releases it.
class HidSearchLock {
  public:
    HidSearchLock();
    ~HidSearchLock();
    HidSearchLock(const HidSearchLock&) = delete;
    HidSearchLock& operator=(const HidSearchLock&) = delete;
};

// A new copy of a wide string (null for null); freed with free().
wchar_t* hid_duplicateWide(const wchar_t* text);
// A new copy of a string (not null), or null when memory runs out; freed with free().
char* hid_duplicateString(const char* text);
