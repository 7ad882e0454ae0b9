// Plug-in interfaces of registry services: a user-space interface object created for one
// service, from which the device interface is queried.
#pragma once

#include <CoreFoundation/CFPlugInCOM.h>
#include <IOKit/IOKitLib.h>

CF_EXTERN_C_BEGIN

typedef struct IOCFPlugInInterfaceStruct {
    IUNKNOWN_C_GUTS;
} IOCFPlugInInterface;

extern const CFUUIDRef kIOCFPlugInInterfaceID;

// A plug-in interface of type `pluginType` for `service`, handed out with one reference in
// `*theInterface` (released with IODestroyPlugInInterface or its Release). kIOReturnNoDevice
// when the service is gone, kIOReturnUnsupported for a type the service has no plug-in for.
kern_return_t IOCreatePlugInInterfaceForService(io_service_t service, CFUUIDRef pluginType,
                                                CFUUIDRef interfaceType,
                                                IOCFPlugInInterface*** theInterface,
                                                SInt32* theScore);
kern_return_t IODestroyPlugInInterface(IOCFPlugInInterface** interface);

CF_EXTERN_C_END
