/*
 * Answers configuration manager queries about a device node: its parent, its instance id and its
 * driver key. Each call checks its arguments, takes the current machine, resolves the DEVINST to a
 * node there and copies the answer out. Whether the node still exists is decided anew on each
 * call.
 */
#include <windows.h>

#include <cstring>

#include "cfgmgr32.h"
#include "device_instances.h"
#include "kestro/machine/current_machine.h"

using namespace kestro::win32;
namespace km = kestro::machine;

namespace {

// The node behind `devInst` in the current machine, or null (also for unplugged nodes).
const km::Node* nodeOf(const km::Machine& machine, DEVINST devInst) {
    // Two steps can fail: the number was never handed out, or its id is no longer in this machine.
    // Both give null, which the callers report as CR_INVALID_DEVNODE.
    const auto id = nodeIdOf(devInst);
    return id ? machine.find(*id) : nullptr;
}

}  // namespace

extern "C" CONFIGRET CM_Get_Parent(PDEVINST pdnDevInst, DEVINST dnDevInst, ULONG ulFlags) {
    if (pdnDevInst == nullptr) {
        return CR_INVALID_POINTER;
    }
    *pdnDevInst = 0;
    // The output is already 0 here, which is never a device node, so it stays 0 on each failure
    // from here on.
    if (ulFlags != 0) {
        return CR_INVALID_FLAG;
    }
    const auto machine = km::currentMachine();
    const km::Node* node = nodeOf(*machine, dnDevInst);
    if (node == nullptr) {
        return CR_INVALID_DEVNODE;
    }
    const km::Node* parent = machine->parentOf(*node);
    // A known node without a parent gets its own code, so a caller walking upwards can tell the
    // top from a bad DEVINST.
    if (parent == nullptr) {
        return CR_NO_SUCH_DEVNODE;
    }
    *pdnDevInst = devInstOf(parent->id);
    return CR_SUCCESS;
}

extern "C" CONFIGRET CM_Get_Device_IDA(DEVINST dnDevInst, PSTR Buffer, ULONG BufferLen,
                                       ULONG ulFlags) {
    if (Buffer == nullptr || BufferLen == 0) {
        return CR_INVALID_POINTER;
    }
    if (ulFlags != 0) {
        return CR_INVALID_FLAG;
    }
    const auto machine = km::currentMachine();
    const km::Node* node = nodeOf(*machine, dnDevInst);
    if (node == nullptr) {
        return CR_INVALID_DEVNODE;
    }
    const std::string& id = node->instanceId;
    // The terminating NUL counts: an id of 10 characters needs a BufferLen of 11.
    if (id.size() + 1 > BufferLen) {
        return CR_BUFFER_SMALL;
    }
    std::memcpy(Buffer, id.c_str(), id.size() + 1);
    return CR_SUCCESS;
}

extern "C" CONFIGRET CM_Get_DevNode_Registry_PropertyA(DEVINST dnDevInst, ULONG ulProperty,
                                                       PULONG pulRegDataType, PVOID Buffer,
                                                       PULONG pulLength, ULONG ulFlags) {
    if (pulLength == nullptr) {
        return CR_INVALID_POINTER;
    }
    if (ulFlags != 0) {
        return CR_INVALID_FLAG;
    }
    const auto machine = km::currentMachine();
    const km::Node* node = nodeOf(*machine, dnDevInst);
    if (node == nullptr) {
        return CR_INVALID_DEVNODE;
    }
    if (ulProperty != CM_DRP_DRIVER || node->driverKey.empty()) {
        return CR_NO_SUCH_VALUE;
    }
    const ULONG needed = static_cast<ULONG>(node->driverKey.size() + 1);
    if (pulRegDataType != nullptr) {
        *pulRegDataType = REG_SZ;
    }
    // A null Buffer serves as a size query: the length comes back through pulLength, and the type
    // has already been set.
    if (Buffer == nullptr || *pulLength < needed) {
        *pulLength = needed;
        return CR_BUFFER_SMALL;
    }
    std::memcpy(Buffer, node->driverKey.c_str(), needed);
    *pulLength = needed;
    return CR_SUCCESS;
}
