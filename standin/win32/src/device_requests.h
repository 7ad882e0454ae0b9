// The device control requests of each kind of device. Each handler reads the request from `in`,
// writes its answer to `out`, sets `returned` and gives ERROR_SUCCESS or the error number.
// `in` and `out` may be the same buffer, as callers of METHOD_BUFFERED requests often pass.
#pragma once

#include "kestro/machine/machine.h"
#include "kestro_win32/base_types.h"

namespace kestro::win32 {

struct IoBuffers {
    const void* in;
    DWORD inSize;
    void* out;
    DWORD outSize;
    DWORD returned = 0;
};

// IOCTL_STORAGE_* on a volume (`isVolume`) or a disk; `disk` is the disk node.
DWORD storageRequest(const machine::Node& disk, bool isVolume, DWORD code, IoBuffers& io);

// IOCTL_GET_HCD_DRIVERKEY_NAME and IOCTL_USB_GET_ROOT_HUB_NAME on a host controller.
DWORD hostControllerRequest(const machine::Machine& machine, const machine::Node& controller,
                            DWORD code, IoBuffers& io);

// IOCTL_USB_GET_NODE_* and IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION on a hub.
DWORD hubRequest(const machine::Machine& machine, const machine::Node& hub, DWORD code,
                 IoBuffers& io);

}  // namespace kestro::win32
