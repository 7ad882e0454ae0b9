// How the stand-in records the outcome of an overlapped operation in its OVERLAPPED: Internal
// holds STATUS_PENDING while it runs, 0 on success, and otherwise the Win32 error code with the
// NTSTATUS error severity bits set; InternalHigh holds the byte count. Written and read under the
// dispatcher lock.
#pragma once

#include <memory>

#include "kestro_win32/base_types.h"
#include "kestro_win32/overlapped_io.h"
#include "waitable.h"

namespace kestro::win32 {

inline constexpr ULONG_PTR kStatusErrorBits = 0xC0000000u;

inline ULONG_PTR statusOfError(DWORD error) {
    return error == 0 ? 0 : kStatusErrorBits | error;
}
inline DWORD errorOfStatus(ULONG_PTR status) {
    return static_cast<DWORD>(status & ~kStatusErrorBits);
}

// Under the dispatcher lock: records the outcome and signals the operation's event.
void completeOverlapped(OVERLAPPED& overlapped, DWORD error, DWORD bytes);
// Under the dispatcher lock: marks the operation pending and resets its event; `server` (the
// device that will complete it) may serve waits for it in the waiting thread.
void startOverlapped(OVERLAPPED& overlapped, std::weak_ptr<WaitServer> server = {});

}  // namespace kestro::win32
