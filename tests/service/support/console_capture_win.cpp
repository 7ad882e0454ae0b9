/*
 * Empties the debug output sink at the start, so that take() returns only what was written since.
 */
#include "console_capture.h"

#include "kestro_win32/debug_output_sink.h"

namespace kestro::test {

ConsoleCapture::ConsoleCapture() {
    win32::takeDebugOutput();
}

ConsoleCapture::~ConsoleCapture() = default;

std::string ConsoleCapture::take() {
    capturing_ = false;
    return win32::takeDebugOutput();
}

}  // namespace kestro::test
