// The handle table behind io_object_t: each handle names one IoObject and counts the
// references the process holds to it. Registry entries are IoObjects today; iterators, HID
// devices and notification ports derive from IoObject the same way.
#pragma once

#include <IOKit/IOTypes.h>

#include <memory>

namespace kestro::iokit {

class IoObject {
  public:
    virtual ~IoObject() = default;
};

// A new handle with one reference for `object`.
io_object_t addObject(std::shared_ptr<IoObject> object);

// The object behind a handle, or null for IO_OBJECT_NULL and unknown handles.
std::shared_ptr<IoObject> objectOf(io_object_t handle);

// The object behind a handle when it is of kind T, else null.
template <class T>
std::shared_ptr<T> objectAs(io_object_t handle) {
    return std::dynamic_pointer_cast<T>(objectOf(handle));
}

}  // namespace kestro::iokit
