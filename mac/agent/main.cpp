// pellwick, the USB-arrival agent: registers for the arrival of every dongle model and serves
// the main run loop until it is interrupted.
#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <IOKit/usb/IOUSBLib.h>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "arrival_handlers.h"
#include "program_log.h"

namespace {

using namespace pellwick;

// volume_search.cpp tests volume identities against a constant of the same value; the two must
// stay equal, or devices would arrive whose volumes are never accepted.
constexpr SInt32 kKestroVendorId = 0x05DD;

// One product to watch. `iterator` points to a global because the iterator has to live as long as
// its notification: releasing it would end the arrivals for that product.
struct Registration {
    SInt32 productId;
    io_iterator_t* iterator;
    IOServiceMatchingCallback handler;
    const char* missingMessage;
};

io_iterator_t gAddedIter = IO_OBJECT_NULL;
io_iterator_t gAddedIter2 = IO_OBJECT_NULL;
io_iterator_t gAddedIter_EMEA = IO_OBJECT_NULL;
io_iterator_t gAddedIter_LatinAmerica = IO_OBJECT_NULL;
io_iterator_t gAddedIter_KestroOne = IO_OBJECT_NULL;
io_iterator_t gAddedIter_VX20_CN = IO_OBJECT_NULL;
io_iterator_t gAddedIter_VX20_US = IO_OBJECT_NULL;
io_iterator_t gAddedIter_VX20_LA = IO_OBJECT_NULL;
io_iterator_t gAddedIter_VX25 = IO_OBJECT_NULL;

// A product handled by DeviceAdded must also be known to find_usb_info in volume_search.cpp, or
// its volume is never recognised and the search runs through all its scans in vain. 0xE009 and
// 0xE015 need no entry there, since their handler opens an application from the home directory.
const Registration kRegistrations[] = {
    {0xE003, &gAddedIter, DeviceAdded, "IOServiceMatching returned NULL.\n"},
    {0xE005, &gAddedIter2, DeviceAdded, "IOServiceMatching2 returned NULL.\n"},
    {0xE007, &gAddedIter_EMEA, DeviceAdded, "IOServiceMatching_EMEA returned NULL.\n"},
    {0xE008, &gAddedIter_LatinAmerica, DeviceAdded,
     "IOServiceMatching_LatinAmerica returned NULL.\n"},
    {0xE009, &gAddedIter_KestroOne, DeviceAddedForKestroOne,
     "IOServiceMatching_KestroOne returned NULL.\n"},
    {0xE012, &gAddedIter_VX20_CN, DeviceAdded, "matchingDict_VX20_CN returned NULL.\n"},
    {0xE013, &gAddedIter_VX20_US, DeviceAdded, "matchingDict_VX20_US returned NULL.\n"},
    {0xE014, &gAddedIter_VX20_LA, DeviceAdded, "matchingDict_VX20_LA returned NULL.\n"},
    {0xE015, &gAddedIter_VX25, DeviceAddedForKestroOne, "matchingDict_VX25 returned NULL.\n"},
};
constexpr size_t kRegistrationCount = sizeof kRegistrations / sizeof kRegistrations[0];

// Restricted to write and _exit, which are async-signal-safe; stdio or normal exit handlers could
// deadlock on a lock held by the interrupted code. The length leaves out the terminating null.
void SignalHandler(int) {
    static constexpr char kMessage[] = "\nInterrupted.\n";
    const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)written;
    ::_exit(0);
}

// The matching dictionary retains the key and the number, so the references created here are
// released at once. The number type must match the width of `value`, which CFNumberCreate reads
// through the pointer.
void putNumber(CFMutableDictionaryRef dictionary, const char* key, SInt32 value) {
    CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
    CFDictionarySetValue(dictionary, name, number);
    CFRelease(number);
    CFRelease(name);
}

}  // namespace

int main() {
    // Each line reaches the log file as it is written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (std::signal(SIGINT, SignalHandler) == SIG_ERR) {
        std::fprintf(stderr, "Could not establish new signal handler.");
    }
    // Names only the first row, in decimal: 0x05DD and 0xE003 appear as 1501 and 57347.
    std::printf("Looking for devices matching vendor ID=%ld and product ID=%ld.\n",
                static_cast<long>(kKestroVendorId), static_cast<long>(kRegistrations[0].productId));

    // All dictionaries are built before anything is registered, so a failure can still leave with
    // nothing to undo but the earlier ones: if index 3 fails, 0 to 2 are released.
    CFMutableDictionaryRef matching[kRegistrationCount] = {};
    for (size_t index = 0; index < kRegistrationCount; ++index) {
        matching[index] = IOServiceMatching(kIOUSBDeviceClassName);
        if (matching[index] == nullptr) {
            std::fprintf(stderr, "%s", kRegistrations[index].missingMessage);
            for (size_t created = 0; created < index; ++created) {
                CFRelease(matching[created]);
            }
            return -1;
        }
        putNumber(matching[index], kUSBVendorID, kKestroVendorId);
        putNumber(matching[index], kUSBProductID, kRegistrations[index].productId);
    }

    // Must precede the loop below, whose direct handler calls already register removal
    // notifications on this port. Without its source in the run loop no callback would be
    // delivered.
    gNotifyPort = IONotificationPortCreate(kIOMainPortDefault);
    CFRunLoopAddSource(CFRunLoopGetCurrent(), IONotificationPortGetRunLoopSource(gNotifyPort),
                       kCFRunLoopDefaultMode);

    for (size_t index = 0; index < kRegistrationCount; ++index) {
        const Registration& row = kRegistrations[index];
        // The registration takes over the dictionary's reference.
        IOServiceAddMatchingNotification(gNotifyPort, kIOFirstMatchNotification, matching[index],
                                         row.handler, nullptr, row.iterator);
        // Handles the devices already present and arms the notification.
        row.handler(nullptr, *row.iterator);
    }

    std::printf("Starting run loop.\n\n");
    CFRunLoopRun();
    // Reached only if the run loop is stopped or runs out of sources; the usual end is
    // SignalHandler, which leaves the process directly.
    std::fprintf(stderr, "Unexpectedly back from CFRunLoopRun()!\n");
    return 0;
}
