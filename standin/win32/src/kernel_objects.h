// The kinds of kernel objects behind the handles that CreateFileA returns.
#pragma once

#include <utility>

#include <unistd.h>

#include "device_names.h"
#include "handle_table.h"

namespace kestro::win32 {

// An opened device of the simulated machine. Requests look the node up in the current machine
// each time, so a device unplugged since the open fails as a removed device does.
class DeviceObject : public KernelObject {
  public:
    explicit DeviceObject(DeviceTarget target) : target_(std::move(target)) {}
    const DeviceTarget& target() const { return target_; }

  private:
    DeviceTarget target_;
};

// An opened plain file.
class FileObject : public KernelObject {
  public:
    FileObject(int descriptor, bool canRead, bool canWrite)
        : descriptor_(descriptor), canRead_(canRead), canWrite_(canWrite) {}
    ~FileObject() override { ::close(descriptor_); }
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int descriptor() const { return descriptor_; }
    bool canRead() const { return canRead_; }
    bool canWrite() const { return canWrite_; }

  private:
    int descriptor_;
    bool canRead_;
    bool canWrite_;
};

}  // namespace kestro::win32
