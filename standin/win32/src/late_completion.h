// Cancellation as Windows does it: CancelIoEx only asks the driver to give up an operation, and
// the driver completes it some time later, writing its status into the OVERLAPPED (and, for a
// read that still got its data, the buffer) after CancelIoEx has returned. A caller must wait
// for that completion before it frees either; one that does not is caught here, since the
// stand-in completes every cancelled read late.
#pragma once

#include "kestro_win32/base_types.h"

namespace kestro::win32 {

// Completes `overlapped` with `error` on the stand-in's completion thread, a short while after
// the call. The OVERLAPPED must stay valid until then, as on Windows.
void completeLater(OVERLAPPED& overlapped, DWORD error);

}  // namespace kestro::win32
