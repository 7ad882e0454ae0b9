// The HID devices of the current machine and the news of their removal. A device object stays
// the same while its interface stays attached, so that a device found in one enumeration is
// found again by the next; a removed one is replaced by a new object.
#pragma once

#include <vector>

#include "hid_device.h"

namespace kestro::iokit {

// The devices of the current machine's Hid nodes, in the machine's order, each retained for
// the caller.
std::vector<HidDevice*> copyAttachedHidDevices();

// Hears of devices that went away (a HID manager).
class RemovalListener {
  public:
    virtual void deviceRemoved(HidDevice& device) = 0;

  protected:
    ~RemovalListener() = default;
};

void addRemovalListener(RemovalListener& listener);
void removeRemovalListener(RemovalListener& listener);
// Tells every listener; called once per removed device.
void announceRemoval(HidDevice& device);

}  // namespace kestro::iokit
