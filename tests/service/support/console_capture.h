// What the log wrote without report files: the debugger output on Windows, the standard output
// on macOS.
#pragma once

#include <string>

namespace kestro::test {

class ConsoleCapture {
  public:
    ConsoleCapture();   // starts capturing (earlier output is dropped)
    ~ConsoleCapture();  // stops capturing
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // What was written since the capture started; ends the capture.
    std::string take();

  private:
    bool capturing_ = true;
};

}  // namespace kestro::test
