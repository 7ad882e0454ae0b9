// The agent writes its diagnostics to standard output (its launch-agent property list names
// the file).
#include <cstdio>

#include "program_log.h"

namespace mac {

void programLog(const std::string& text) {
    std::fputs(text.c_str(), stdout);
}

}  // namespace mac
