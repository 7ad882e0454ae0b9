// Owners that give back CoreFoundation references and IOKit objects when they go out of scope,
// so that every path of the macOS lookup releases what it obtained.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

namespace vornik {

// Owns one reference of a CF object obtained under the Create or Copy rule (or null).
template <class Ref>
class ScopedCF {
  public:
    explicit ScopedCF(Ref ref = nullptr) : ref_(ref) {}
    ~ScopedCF() {
        if (ref_ != nullptr) {
            CFRelease(ref_);
        }
    }
    ScopedCF(const ScopedCF&) = delete;
    ScopedCF& operator=(const ScopedCF&) = delete;

    Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    Ref ref_;
};

// Owns one reference of an IOKit object (or IO_OBJECT_NULL).
class ScopedIoObject {
  public:
    explicit ScopedIoObject(io_object_t object) : object_(object) {}
    ~ScopedIoObject() {
        if (object_ != IO_OBJECT_NULL) {
            IOObjectRelease(object_);
        }
    }
    ScopedIoObject(const ScopedIoObject&) = delete;
    ScopedIoObject& operator=(const ScopedIoObject&) = delete;

    io_object_t get() const { return object_; }

  private:
    io_object_t object_;
};

// The value of a typed CF reference when `value` has that type, else null (not owned).
template <class Ref>
Ref typed(CFTypeRef value, CFTypeID type) {
    return value != nullptr && CFGetTypeID(value) == type ? static_cast<Ref>(value) : nullptr;
}

}  // namespace vornik
