// What the agent does when a dongle arrives or leaves. The handlers run on the main thread's
// run loop, one arrival at a time.
#pragma once

#include <IOKit/IOKitLib.h>

namespace pellwick {

// Arrival of storage dongles (plain and Wi-Fi): walks the iterator until it is empty.
void DeviceAdded(void* refCon, io_iterator_t iterator);
// Arrival of KestroOne devices.
void DeviceAddedForKestroOne(void* refCon, io_iterator_t iterator);
// News about an arrived device: its removal frees its record.
void DeviceNotification(void* refCon, io_service_t service, uint32_t messageType,
                        void* messageArgument);

// The port whose source feeds the main run loop; set by main before the first registration.
extern IONotificationPortRef gNotifyPort;

}  // namespace pellwick
