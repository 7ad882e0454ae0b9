// An open HID interface that closes itself.
#pragma once

#include <memory>

#include "hid/hid.h"

struct HidDeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using HidDeviceHandle = std::unique_ptr<hid_device, HidDeviceCloser>;
