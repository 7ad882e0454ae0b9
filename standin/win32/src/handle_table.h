// Kernel objects behind HANDLE values. Each stand-in call that creates an object registers it
// here; CloseHandle drops the table's reference. Objects are shared_ptr-owned, so a call that
// looked an object up keeps it alive while another thread closes the handle.
#pragma once

#include <memory>

#include "kestro_win32/base_types.h"

namespace kestro::win32 {

class KernelObject {
  public:
    virtual ~KernelObject() = default;
};

HANDLE registerObject(std::shared_ptr<KernelObject> object);

std::shared_ptr<KernelObject> lookupObject(HANDLE handle);

void setInvalidHandleError();

// The object behind `handle` when it is a T; null (and ERROR_INVALID_HANDLE) otherwise.
template <typename T>
std::shared_ptr<T> lookup(HANDLE handle) {
    auto object = std::dynamic_pointer_cast<T>(lookupObject(handle));
    if (!object) {
        setInvalidHandleError();
    }
    return object;
}

}  // namespace kestro::win32
