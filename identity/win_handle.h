// Owners of the Win32 handles that the lookup opens, so that every path releases them.
#pragma once

#include <windows.h>

#include <setupapi.h>

namespace vornik {

class ScopedHandle {
  public:
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

class ScopedDeviceInfoList {
  public:
    explicit ScopedDeviceInfoList(HDEVINFO set) : set_(set) {}
    ~ScopedDeviceInfoList() {
        if (valid()) {
            SetupDiDestroyDeviceInfoList(set_);
        }
    }
    ScopedDeviceInfoList(const ScopedDeviceInfoList&) = delete;
    ScopedDeviceInfoList& operator=(const ScopedDeviceInfoList&) = delete;

    bool valid() const { return set_ != INVALID_HANDLE_VALUE && set_ != nullptr; }
    HDEVINFO get() const { return set_; }

  private:
    HDEVINFO set_;
};

// A zeroed request buffer of `Size` bytes, aligned for the structures laid over it.
template <size_t Size>
struct alignas(8) RequestBuffer {
    unsigned char bytes[Size] = {};

    template <typename T>
    T* as() {
        return reinterpret_cast<T*>(bytes);
    }
};

}  // namespace vornik
