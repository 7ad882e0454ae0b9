// Object handles and basic types of the IOKit calls.
#pragma once

#include <stdint.h>

#include <IOKit/IOReturn.h>
#include <mach/port.h>

typedef uint32_t IOOptionBits;
typedef char io_name_t[128];

// Every IOKit object is reached through a port name that the caller owns one reference to.
typedef mach_port_t io_object_t;
typedef io_object_t io_registry_entry_t;
typedef io_object_t io_service_t;

#define IO_OBJECT_NULL ((io_object_t)0)
