#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/pwr_mgt/IOPMLib.h>

#include <QCoreApplication>
#include <QDir>

#include "core/kestro_lib_platform.h"
#include "core/platform_paths.h"

namespace {

// The program's folder in the program's form, learned when it became the current folder.
QString& knownProgramFolder() {
    static QString folder;
    return folder;
}

}  // namespace

void setCurrentDirToModuleDir() {
    if (QDir::setCurrent(QCoreApplication::applicationDirPath())) {
        knownProgramFolder() = platformCurrentPath();
    }
}

QString programFolderPath() {
    const QString& known = knownProgramFolder();
    return known.isEmpty() ? QCoreApplication::applicationDirPath() : known;
}

// One assertion at most: a second "on" keeps the one held, an "off" without one does nothing.
void applyPowerState(bool on, PowerAssertion& assertion) {
    if (on && !assertion.held) {
        CFStringRef name = CFStringCreateWithCString(nullptr, "orbalo", kCFStringEncodingUTF8);
        IOPMAssertionID id = 0;
        const IOReturn result = IOPMAssertionCreateWithName(kIOPMAssertionTypeNoDisplaySleep,
                                                            kIOPMAssertionLevelOn, name, &id);
        if (name != nullptr) {
            CFRelease(name);
        }
        if (result == kIOReturnSuccess) {
            assertion = {true, id};
        }
    } else if (!on && assertion.held) {
        IOPMAssertionRelease(assertion.id);
        assertion = {};
    }
}
