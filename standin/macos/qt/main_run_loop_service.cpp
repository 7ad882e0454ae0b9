// The main thread's run loop served by the Qt application's event loop, as Qt's Cocoa event
// dispatcher serves it on a Mac: sources scheduled on the main loop in the default mode (the HID
// manager's arrival and removal notifications among them) are performed on the main thread
// while the application runs, with no call from the program. Linked as an object into the
// macOS-flavour Qt programs, it starts with their application object.
#include <CoreFoundation/CoreFoundation.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdint>

#include "kestro_macos/run_loop_descriptor.h"

namespace {

// Each wake-up of the main loop runs it once in the default mode without waiting: whatever is
// signalled is performed, then control goes back to Qt.
void serveMainRunLoop() {
    // Qt's dispatcher serves the main loop only from the main thread's application.
    if (CFRunLoopGetCurrent() != CFRunLoopGetMain()) {
        return;
    }
    const int descriptor = kestro_CFRunLoopGetWakeUpDescriptor(CFRunLoopGetMain());
    if (descriptor < 0) {
        qWarning("the main run loop cannot be served: no wake-up descriptor");
        return;
    }
    auto* notifier =
        new QSocketNotifier(descriptor, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [descriptor] {
        uint64_t wakeUps = 0;
        (void)!::read(descriptor, &wakeUps, sizeof wakeUps);
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(serveMainRunLoop)
