// Messages of general-interest notifications.
#pragma once

#include <IOKit/IOReturn.h>

// The service has been terminated: the device is gone.
#define kIOMessageServiceIsTerminated ((UInt32)0xE0000010)
