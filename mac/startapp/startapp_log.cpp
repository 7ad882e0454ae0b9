// The start app writes its diagnostics to the system log: started by the Finder or by launchd,
// it has no standard error that anyone reads.
#include "cocoa_facade.h"
#include "program_log.h"

namespace mac {

void programLog(const std::string& text) {
    // Each text is one message; the line end that closes some of them is not part of it.
    cocoa::systemLog(text.ends_with('\n') ? text.substr(0, text.size() - 1) : text);
}

}  // namespace mac
