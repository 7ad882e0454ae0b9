/*
 * Fetches a fresh list of running applications for each call and compares bundle identifiers
 * exactly. The query stops at its first match, while termination goes on to the end of the list,
 * since several processes can share one identifier.
 */
#include "running_applications.h"

#include <string>

#include "cocoa_facade.h"
#include "program_log.h"

namespace mac {

bool isApplicationRunning(std::string_view bundleIdentifier) {
    for (const cocoa::RunningApplication& application : cocoa::runningApplications()) {
        if (application.bundleIdentifier == bundleIdentifier) {
            programLog("appIdentifier = " + application.bundleIdentifier + " is running\n");
            return true;
        }
    }
    return false;
}

void erminateApp(std::string_view bundleIdentifier) {
    for (const cocoa::RunningApplication& application : cocoa::runningApplications()) {
        if (application.bundleIdentifier == bundleIdentifier) {
            programLog("erminateApp - processIdentifier = " +
                       std::to_string(application.processIdentifier) + " is running\n");
            // The result is not needed: false means the process had already gone.
            cocoa::forceTerminate(application.processIdentifier);
        }
    }
}

}  // namespace mac
