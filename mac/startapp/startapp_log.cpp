// The start app writes its diagnostics to the system log (standard error, as NSLog does).
#include <cstdio>

#include "program_log.h"

namespace mac {

void programLog(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    if (text.empty() || text.back() != '\n') {
        std::fputc('\n', stderr);  // every system-log message is a line of its own
    }
}

}  // namespace mac
