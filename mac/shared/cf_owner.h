// Ownership of CoreFoundation references and IOKit objects for the macOS programs: each owner
// gives its reference back when it goes out of scope, on every path.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

#include <memory>
#include <type_traits>

namespace mac {

struct CfReleaser {
    void operator()(const void* reference) const { CFRelease(reference); }
};

// One reference of a CF object obtained under the Create or Copy rule (or null).
template <class Ref>
using CfOwned = std::unique_ptr<std::remove_pointer_t<Ref>, CfReleaser>;

template <class Ref>
CfOwned<Ref> cfOwned(Ref reference) {
    return CfOwned<Ref>(reference);
}

// One reference of an IOKit object.
class IoOwned {
  public:
    explicit IoOwned(io_object_t object = IO_OBJECT_NULL) : object_(object) {}
    ~IoOwned() {
        if (object_ != IO_OBJECT_NULL) {
            IOObjectRelease(object_);
        }
    }
    IoOwned(const IoOwned&) = delete;
    IoOwned& operator=(const IoOwned&) = delete;

    io_object_t get() const { return object_; }

  private:
    io_object_t object_;
};

}  // namespace mac
