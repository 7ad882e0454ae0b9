/*
 * Carries out a device control request on an open device handle. The handle gives the target's
 * kind and node id, the node is looked up in the current machine, and the handler for that kind
 * works on the buffers through one IoBuffers. Its error number then becomes the BOOL result and
 * the last error.
 */
#include "kestro_win32/device_io.h"

#include "device_requests.h"
#include "kernel_objects.h"
#include "kestro/machine/current_machine.h"
#include "kestro_win32/errors.h"

using namespace kestro::win32;

extern "C" BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer,
                                DWORD nInBufferSize, LPVOID lpOutBuffer, DWORD nOutBufferSize,
                                LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped) {
    if (lpBytesReturned != nullptr) {
        *lpBytesReturned = 0;
    }
    auto device = lookup<DeviceObject>(hDevice);
    if (!device) {
        return FALSE;
    }
    if (lpOverlapped != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);  // the devices here answer synchronously only
        return FALSE;
    }
    // The open device keeps only a node id, so the node is found again for each request; this is
    // how an unplugged device is noticed.
    const auto machine = kestro::machine::currentMachine();
    const kestro::machine::Node* node = machine->find(device->target().nodeId);
    if (node == nullptr) {
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);  // unplugged since it was opened
        return FALSE;
    }
    IoBuffers io{lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize};
    // A null buffer is accepted only with size 0, so handlers can rely on the sizes they are
    // given.
    if ((io.in == nullptr && io.inSize != 0) || (io.out == nullptr && io.outSize != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // This value stands for kinds whose case calls no handler, such as HidInterface.
    DWORD error = ERROR_INVALID_FUNCTION;
    switch (device->target().kind) {
        case DeviceKind::Volume:
        case DeviceKind::Disk:
            error = storageRequest(*node, device->target().kind == DeviceKind::Volume,
                                   dwIoControlCode, io);
            break;
        case DeviceKind::HostController:
            error = hostControllerRequest(*machine, *node, dwIoControlCode, io);
            break;
        case DeviceKind::Hub:
            error = hubRequest(*machine, *node, dwIoControlCode, io);
            break;
        case DeviceKind::HidInterface:
            break;  // HID interfaces are opened as their own objects and take no requests here
    }
    // Copied before the error check, so a count set by a handler reaches the caller even when the
    // request fails.
    if (lpBytesReturned != nullptr) {
        *lpBytesReturned = io.returned;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
