/*
 * Answers device interface queries from a snapshot of the current machine's nodes.
 * SetupDiGetClassDevsA copies the matching disks or HID nodes into a set and returns a handle to
 * it. The enumeration call writes an entry's position into the caller's Reserved field, and the
 * detail call turns that position back into a path. Both calls must therefore get the same set
 * handle, and the set's vector must keep its order while the handle is in use. The handle's life
 * ends with SetupDiDestroyDeviceInfoList.
 */
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device_instances.h"
#include "device_names.h"
#include "handle_table.h"
#include "hidclass.h"
#include "kestro/machine/current_machine.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/handles.h"
#include "setupapi.h"
#include "winioctl.h"

namespace kestro::win32 {

namespace {

// Holds copies only, so an entry needs nothing from the machine after the scan that made it.
struct InterfaceEntry {
    GUID interfaceClass;
    std::string path;
    DWORD devInst;
};

// A device information set: the interfaces present when it was made.
class InterfaceSet : public KernelObject {
  public:
    std::vector<InterfaceEntry> interfaces;
};

// A GUID's fields fill its 16 bytes without padding, so comparing bytes equals comparing fields.
bool sameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Entries follow the order of the machine's nodes, and that order is what MemberIndex later counts
// in. A class other than disk or HID matches neither branch and gives an empty result, not an
// error.
std::vector<InterfaceEntry> presentInterfaces(const GUID& interfaceClass) {
    std::vector<InterfaceEntry> found;
    // The variable shares its name with the namespace; machine:: still works below because a name
    // before :: is looked up among namespaces and types only.
    const auto machine = machine::currentMachine();
    for (const machine::Node& node : machine->nodes()) {
        if (sameGuid(interfaceClass, GUID_DEVINTERFACE_DISK) &&
            node.kind == machine::NodeKind::Disk) {
            found.push_back({interfaceClass, diskInterfacePath(node), devInstOf(node.id)});
        } else if (sameGuid(interfaceClass, GUID_DEVINTERFACE_HID) &&
                   node.kind == machine::NodeKind::Hid && !node.hidPath.empty()) {
            // A HID node without a path never gets here, since the detail call would have nothing
            // to return for it.
            found.push_back({interfaceClass, node.hidPath, devInstOf(node.id)});
        }
    }
    return found;
}

BOOL failed(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The interface an SP_DEVICE_INTERFACE_DATA of this set refers to (its Reserved field holds
// the index), or null.
const InterfaceEntry* entryOf(const InterfaceSet& set, const SP_DEVICE_INTERFACE_DATA* data) {
    // The size is tested before Reserved is read, as a structure of another size may not hold that
    // field. With two entries, Reserved 0 and 1 are accepted and 2 gives null; an empty set
    // refuses every index.
    if (data == nullptr || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA) ||
        data->Reserved >= set.interfaces.size()) {
        return nullptr;
    }
    // Points into the set's vector, so it is valid only while the set lives and its vector is
    // unchanged.
    return &set.interfaces[data->Reserved];
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator, HWND hwndParent,
                                         DWORD Flags) {
    // Only interface sets are served; an unknown interface class gives an empty set, as on
    // Windows.
    if (ClassGuid == nullptr || (Flags & DIGCF_DEVICEINTERFACE) == 0 || Enumerator != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto set = std::make_shared<InterfaceSet>();
    set->interfaces = presentInterfaces(*ClassGuid);
    SetLastError(ERROR_SUCCESS);
    return registerObject(std::move(set));
}

// Keeps no position between calls: each one walks the set from the start. A caller raises
// MemberIndex from 0 until ERROR_NO_MORE_ITEMS ends the enumeration.
extern "C" BOOL SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                            const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                            PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData) {
    auto set = lookup<InterfaceSet>(DeviceInfoSet);
    if (!set) {
        return FALSE;
    }
    if (InterfaceClassGuid == nullptr || DeviceInterfaceData == nullptr) {
        return failed(ERROR_INVALID_PARAMETER);
    }
    if (DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        return failed(ERROR_INVALID_USER_BUFFER);
    }
    // The members of the set that belong to the class, in order.
    DWORD index = 0;
    for (size_t i = 0; i < set->interfaces.size(); ++i) {
        const InterfaceEntry& entry = set->interfaces[i];
        // A non-null DeviceInfoData narrows the enumeration to the interfaces of one device
        // instance.
        if (!sameGuid(entry.interfaceClass, *InterfaceClassGuid) ||
            (DeviceInfoData != nullptr && DeviceInfoData->DevInst != entry.devInst)) {
            continue;
        }
        // Only matches advance index. If entries 0 and 2 match, MemberIndex 1 passes entry 0,
        // skips entry 1 and stops at i = 2.
        if (index++ == MemberIndex) {
            DeviceInterfaceData->InterfaceClassGuid = entry.interfaceClass;
            DeviceInterfaceData->Flags = SPINT_ACTIVE;
            // Stores the position in the whole set, not MemberIndex, because entryOf indexes the
            // unfiltered vector.
            DeviceInterfaceData->Reserved = i;
            return TRUE;
        }
    }
    return failed(ERROR_NO_MORE_ITEMS);
}

// Meant to be called twice: with a null buffer and size 0 it fails with ERROR_INSUFFICIENT_BUFFER
// but fills RequiredSize, and a second call with a buffer of that size gets the path.
extern "C" BOOL SetupDiGetDeviceInterfaceDetailA(
    HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
    PSP_DEVICE_INTERFACE_DETAIL_DATA_A DeviceInterfaceDetailData,
    DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize, PSP_DEVINFO_DATA DeviceInfoData) {
    auto set = lookup<InterfaceSet>(DeviceInfoSet);
    if (!set) {
        return FALSE;
    }
    // A null pointer passes here and is refused by entryOf, so it reports ERROR_INVALID_PARAMETER
    // instead.
    if (DeviceInterfaceData != nullptr &&
        DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        return failed(ERROR_INVALID_USER_BUFFER);
    }
    const InterfaceEntry* entry = entryOf(*set, DeviceInterfaceData);
    if (entry == nullptr) {
        return failed(ERROR_INVALID_PARAMETER);
    }
    // Buffer and size must be both given or both absent. The detail cbSize is the size of the
    // fixed structure, not of the caller's whole buffer.
    if ((DeviceInterfaceDetailData == nullptr) != (DeviceInterfaceDetailDataSize == 0) ||
        (DeviceInterfaceDetailData != nullptr &&
         DeviceInterfaceDetailData->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) ||
        (DeviceInfoData != nullptr && DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA))) {
        return failed(ERROR_INVALID_USER_BUFFER);
    }
    // Counts from the offset of DevicePath, since sizeof would also include its first character
    // and padding. With offset 4 and a path of 20 characters, 4 + 20 + 1 = 25 bytes are needed.
    const DWORD needed = static_cast<DWORD>(
        offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + entry->path.size() + 1);
    if (RequiredSize != nullptr) {
        *RequiredSize = needed;
    }
    // Also ends the size query: a null buffer has size 0, so it never reaches the copy.
    if (DeviceInterfaceDetailDataSize < needed) {
        return failed(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(DeviceInterfaceDetailData->DevicePath, entry->path.c_str(), entry->path.size() + 1);
    if (DeviceInfoData != nullptr) {
        // The setup class is not modelled; callers of this suite use DevInst only.
        DeviceInfoData->ClassGuid = GUID{};
        DeviceInfoData->DevInst = entry->devInst;
        DeviceInfoData->Reserved = 0;
    }
    return TRUE;
}

// The typed lookup comes first so that CloseHandle is reached only for a handle that finds an
// InterfaceSet.
extern "C" BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
    if (!lookup<InterfaceSet>(DeviceInfoSet)) {
        return FALSE;
    }
    return CloseHandle(DeviceInfoSet);
}
