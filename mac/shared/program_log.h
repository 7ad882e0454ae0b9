// The diagnostics of the macOS programs: the agent writes them to standard output, the start
// app to the system log. Each program links the body of its own.
#pragma once

#include <string>

namespace mac {

// Writes `text` as it is (texts that end a line carry their own "\n").
void programLog(const std::string& text);

}  // namespace mac
