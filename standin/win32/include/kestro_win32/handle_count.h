// How many handles of the process are open: lets tests show that a caller released every
// handle (files, devices, device information sets) it opened.
#pragma once

#include <cstddef>

namespace kestro::win32 {

size_t openHandleCount();

}  // namespace kestro::win32
