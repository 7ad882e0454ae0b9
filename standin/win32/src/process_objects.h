// Kernel objects of started processes.
#pragma once

#include <cstdint>
#include <optional>

#include "handle_table.h"
#include "kestro_win32/base_types.h"

namespace kestro::win32 {

class ProcessObject : public KernelObject {
  public:
    // `hostChild`: the host pid when this process started the program as its own child.
    ProcessObject(uint32_t machinePid, std::optional<int> hostChild)
        : machinePid_(machinePid), hostChild_(hostChild) {}

    uint32_t machinePid() const { return machinePid_; }
    const std::optional<int>& hostChild() const { return hostChild_; }
    std::optional<DWORD> exitCode;  // once known

  private:
    uint32_t machinePid_;
    std::optional<int> hostChild_;
};

class ThreadObject : public KernelObject {};

}  // namespace kestro::win32
