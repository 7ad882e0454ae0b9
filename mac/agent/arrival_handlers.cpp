/*
 * Turns IOKit arrival callbacks into application launches. Each arrival callback empties its
 * iterator through walkArrivals, which builds a heap record for the device and then runs the
 * callback's own launch step; a device without a record gets no launch. The record outlives the
 * callback, because IOKit holds its address as the context of the interest notification, and
 * DeviceNotification frees it when the termination message comes. The launch step runs
 * synchronously, so the next device of the iterator waits until it is over. gNotifyPort must be
 * set before a device is walked, as recordArrival registers on it.
 */
#include "arrival_handlers.h"

#include <IOKit/IOCFPlugIn.h>
#include <IOKit/IOMessage.h>
#include <IOKit/usb/IOUSBLib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "bundle_identifiers.h"
#include "cocoa_facade.h"
#include "core/zra_application.h"
#include "host_environment.h"
#include "program_log.h"
#include "running_applications.h"
#include "start_app_path.h"
#include "volume_search.h"
#include "zra_control_client.h"

namespace pellwick {

IONotificationPortRef gNotifyPort = nullptr;

namespace {

// Relative to the home directory, which startKestroOneApplication puts in front. Unlike the
// dongles' start app, this one is not looked up on a volume.
constexpr char kKestroOneApplication[] = ".Velmo/kestroOneZra/KestroOne.app";

// One arrived device, from its arrival until its removal message.
struct MyPrivateData {
    // Owned. While it lives, IOKit may deliver messages that carry this record's address.
    io_object_t notification = IO_OBJECT_NULL;
    // Owned COM-style reference, given back through its own Release and not with delete.
    IOUSBDeviceInterface** deviceInterface = nullptr;
    std::string deviceName;
    // Ties the device to its volume: the search compares it with the location in the volume's
    // identity.
    uint32_t locationID = 0;
};

// Serves the failure paths of recordArrival as well as the removal, so it accepts a half-filled
// record: the null tests skip whatever was not obtained yet. The notification is released before
// the delete, since a message arriving later would carry a dangling pointer.
void freeRecord(MyPrivateData* record) {
    if (record->deviceInterface != nullptr) {
        (*record->deviceInterface)->Release(record->deviceInterface);
    }
    if (record->notification != IO_OBJECT_NULL) {
        IOObjectRelease(record->notification);
    }
    delete record;
}

// Fits programLog to the two-argument log callback that the control client calls take; the first
// argument is dropped.
void controlLog(const std::string&, const std::string& text) {
    mac::programLog(text);
}

// The format must hold exactly one conversion for an unsigned int. Text beyond 63 characters would
// be cut; the longest message here, the one for IOCreatePlugInInterfaceForService, comes to 55.
void printHex(const char* format, uint32_t value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    mac::programLog(text);
}

// Steps shared by both arrival handlers: the record, the device interface, the location and
// the removal notification. None (the device is skipped) when the interfaces cannot be opened.
MyPrivateData* recordArrival(io_service_t usbDevice) {
    auto* record = new MyPrivateData;
    io_name_t deviceName = {};
    // A device without a readable name is still handled, with an empty name, because the name is
    // only logged.
    if (IORegistryEntryGetName(usbDevice, deviceName) != KERN_SUCCESS) {
        deviceName[0] = '\0';
    }
    record->deviceName = deviceName;
    mac::programLog("deviceName: " + record->deviceName + "\n");

    IOCFPlugInInterface** plugInInterface = nullptr;
    SInt32 score = 0;
    kern_return_t result = IOCreatePlugInInterfaceForService(
        usbDevice, kIOUSBDeviceUserClientTypeID, kIOCFPlugInInterfaceID, &plugInInterface, &score);
    if (result != KERN_SUCCESS || plugInInterface == nullptr) {
        printHex("IOCreatePlugInInterfaceForService returned 0x%08x.\n",
                 static_cast<uint32_t>(result));
        freeRecord(record);
        return nullptr;
    }
    const HRESULT queried =
        (*plugInInterface)
            ->QueryInterface(plugInInterface, CFUUIDGetUUIDBytes(kIOUSBDeviceInterfaceID),
                             reinterpret_cast<LPVOID*>(&record->deviceInterface));
    // The plug-in serves only to obtain the device interface, which holds a reference of its own,
    // so the plug-in can go whether or not the query succeeded.
    IODestroyPlugInInterface(plugInInterface);
    if (queried != S_OK || record->deviceInterface == nullptr) {
        mac::programLog("QueryInterface returned " + std::to_string(queried) + ".\n");
        // After a failed query the pointer must not be used, and freeRecord would call Release
        // through any value that is not null.
        record->deviceInterface = nullptr;
        freeRecord(record);
        return nullptr;
    }
    UInt32 locationID = 0;
    result = (*record->deviceInterface)->GetLocationID(record->deviceInterface, &locationID);
    if (result != KERN_SUCCESS) {
        printHex("GetLocationID returned 0x%08x.\n", static_cast<uint32_t>(result));
        freeRecord(record);
        return nullptr;
    }
    record->locationID = locationID;
    printHex("Location ID: 0x%x\n\n", locationID);

    // From here on IOKit holds the record's raw address as refCon, so the record must neither move
    // nor be freed while the notification is alive.
    result = IOServiceAddInterestNotification(gNotifyPort, usbDevice, kIOGeneralInterest,
                                              DeviceNotification, record, &record->notification);
    if (result != KERN_SUCCESS) {
        printHex("IOServiceAddInterestNotification returned 0x%08x.\n",
                 static_cast<uint32_t>(result));
    }
    return record;
}

bool checkUpgradeAppIsRunning() {
    return mac::isApplicationRunning(mac::kUpdateToolBundleIdentifier);
}

// Whether a streaming application runs: which = 1 for the first identifier, 2 for the second.
bool checkAppIsRunning(int& which) {
    // Set before the loop so that a caller that ignores the result can read 0 as "none runs". When
    // both applications run, the first identifier wins and `which` is 1.
    which = 0;
    for (int index = 0; index < 2; ++index) {
        if (mac::isApplicationRunning(mac::kZraBundleIdentifiers[index])) {
            which = index + 1;
            return true;
        }
    }
    return false;
}

void runApp(const std::string& path) {
    cocoa::launchApplication(path);
    mac::programLog("after call launchApplication ");
}

// Closes a running streaming application unless it is to stay (type 3), then opens `path`.
void replaceApplicationAndRun(const std::string& path, int which) {
    if (mac::getcurrentZRAType(controlLog) == zra::kKeepRunningType) {
        return;
    }
    // Termination by bundle identifier is only the fallback for a close command that reports
    // failure. `which` comes from checkAppIsRunning: 2 selects identifier index 1, 1 selects index
    // 0, and 0 terminates nothing. The new application is opened in each of these cases.
    if (!mac::sendCmdtoCloseZRA(controlLog)) {
        if (which == 2) {
            mac::programLog("find app 2");
            mac::erminateApp(mac::kZraBundleIdentifiers[1]);
        } else if (which == 1) {
            mac::programLog("find app 1");
            mac::erminateApp(mac::kZraBundleIdentifiers[0]);
        }
    }
    runApp(path);
}

// The error_code overload makes a missing or unreadable path count as "no folder" instead of
// throwing.
bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(mac::hostPath(path), error);
}

// The result of the search needs no test: on failure the mount path is empty, readKestroPath and
// startAppPath then both give none, and nothing is launched.
void startDongleApplication(uint32_t arrivedLocation) {
    std::string mountPath;
    int kind = 0;
    getUSBMountPointAllVersion(mountPath, kind, arrivedLocation);
    const std::optional<std::string> kestroPath = readKestroPath(mountPath);
    // Asked only after the search, which can pause for 15 seconds in all, so that an update tool
    // started in the meantime still prevents the launch.
    if (checkUpgradeAppIsRunning()) {
        return;
    }
    int which = 0;
    const bool zraRunning = checkAppIsRunning(which);
    const std::optional<std::string> path = startAppPath(mountPath, kestroPath);
    // A Wi-Fi dongle replaces the streaming application that runs, while a plain one launches its
    // start app only when none is running.
    if (kind == kWifiDongleVolume) {
        if (path) {
            replaceApplicationAndRun(*path, which);
        }
    } else if (!zraRunning && path) {
        runApp(*path);
    }
}

void startKestroOneApplication() {
    if (checkUpgradeAppIsRunning()) {
        return;
    }
    int which = 0;
    checkAppIsRunning(which);
    const std::string path = cocoa::homeDirectory() + "/" + kKestroOneApplication;
    // Tested before anything is closed, so a running application is not shut down for a
    // replacement that is not installed.
    if (isFolder(path)) {
        replaceApplicationAndRun(path, which);
    }
}

// The iterator has to be emptied even when a device is skipped, because IOKit delivers the next
// arrival only after IOIteratorNext has returned 0. Each service it returns carries a reference,
// released here once the device's steps are done.
template <class OwnSteps>
void walkArrivals(io_iterator_t iterator, const char* perDevice, OwnSteps ownSteps) {
    while (io_service_t usbDevice = IOIteratorNext(iterator)) {
        mac::programLog(perDevice);
        if (MyPrivateData* record = recordArrival(usbDevice)) {
            ownSteps(*record);
        }
        IOObjectRelease(usbDevice);
    }
}

}  // namespace

void DeviceAdded(void*, io_iterator_t iterator) {
    mac::programLog("Device added. >>>>>>>>>>>>\n");
    walkArrivals(iterator, "Device added.\n",
                 [](const MyPrivateData& record) { startDongleApplication(record.locationID); });
}

void DeviceAddedForKestroOne(void*, io_iterator_t iterator) {
    mac::programLog("DeviceAddedForKestroOne. >>>>>>>>>>>>\n");
    walkArrivals(iterator, "DeviceAddedForKestroOne in.\n",
                 [](const MyPrivateData&) { startKestroOneApplication(); });
}

void DeviceNotification(void* refCon, io_service_t, uint32_t messageType, void*) {
    // Other interest messages concern a device that is still there, so its record must stay.
    // Termination is the record's last use: freeRecord comes after the log lines that read it.
    if (messageType != kIOMessageServiceIsTerminated) {
        return;
    }
    auto* record = static_cast<MyPrivateData*>(refCon);
    mac::programLog("Device removed.\n");
    mac::programLog("privateDataRef->deviceName: " + record->deviceName + "\n");
    printHex("privateDataRef->locationID: 0x%x.\n\n", record->locationID);
    freeRecord(record);
}

}  // namespace pellwick
