// Finding a dongle's HID interface behind its volume, as the tool's device list and install
// threads both do.
#pragma once

#include <QString>
#include <cstdint>

#include "hid/hid.h"

// The interface with `reportSize` reports of the dongle whose volume is `root` ("E:\" or "E:/",
// only its drive letter counts): a second-generation dongle's own (the same product id), else the
// HID device 0xE004 beside a first-generation dongle's storage. Null when it is not found.
hid_device* kestro_openBehindVolume(int32_t vid, int32_t pid, const QString& root,
                                    unsigned reportSize);
