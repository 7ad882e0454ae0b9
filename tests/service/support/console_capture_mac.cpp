/*
 * Captures standard output through GoogleTest's internal capture, which is ended once: by take()
 * or, without it, by the destructor.
 */
#include "console_capture.h"

#include <gtest/gtest.h>

namespace kestro::test {

ConsoleCapture::ConsoleCapture() {
    testing::internal::CaptureStdout();
}

ConsoleCapture::~ConsoleCapture() {
    if (capturing_) {
        testing::internal::GetCapturedStdout();
    }
}

std::string ConsoleCapture::take() {
    capturing_ = false;
    return testing::internal::GetCapturedStdout();
}

}  // namespace kestro::test
