// The object model behind every CoreFoundation reference of the stand-in. A CF reference is the
// address of an Object; each kind of object is a subclass with its own registered type id.
// Later kinds (run loops, HID devices, notification ports) derive from Object the same way.
#pragma once

#include <CoreFoundation/CFBase.h>

#include <atomic>

namespace kestro::cf {

// A new type id, unique in the process; each kind registers once.
CFTypeID registerType();

class Object {
  public:
    explicit Object(CFTypeID type);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    CFTypeID typeId() const { return type_; }
    void retain() const;
    // Drops one reference; true when it was the last (the caller then deletes the object).
    bool release() const;
    CFIndex retainCount() const;

    // Constants live for the whole process: retain and release do not count for them.
    void makeImmortal();

    // Called only with an object of the same type id.
    virtual bool equals(const Object& other) const { return this == &other; }

  private:
    const CFTypeID type_;
    mutable std::atomic<CFIndex> count_{1};
    bool immortal_ = false;
};

// The Object behind a reference; ends the process for NULL, as CoreFoundation does.
const Object& objectOf(CFTypeRef ref, const char* call);

// The object behind a reference when it has the type of `Impl`, else null.
template <class Impl>
const Impl* as(CFTypeRef ref) {
    if (ref == nullptr) {
        return nullptr;
    }
    const Object* object = static_cast<const Object*>(ref);
    return object->typeId() == Impl::typeId() ? static_cast<const Impl*>(object) : nullptr;
}

// Like as<Impl>, but a missing or mistyped object ends the process, as passing the wrong
// object to a CoreFoundation call does.
template <class Impl>
const Impl& expect(CFTypeRef ref, const char* call) {
    const Impl* impl = as<Impl>(ref);
    if (impl == nullptr) {
        objectOf(nullptr, call);
    }
    return *impl;
}

// The reference for an object, as the typed pointer the C interface hands out.
template <class Ref>
Ref refOf(const Object* object) {
    return reinterpret_cast<Ref>(const_cast<Object*>(object));
}

// Ends the process with a message, for misuse that CoreFoundation answers with a crash.
[[noreturn]] void fail(const char* call, const char* what);

}  // namespace kestro::cf
