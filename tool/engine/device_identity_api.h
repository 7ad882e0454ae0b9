// The update tool's binding of the identity library libvornik, loaded at run time from the
// program's own folder (the tool must end quietly when the library is missing, so it is never
// linked), and the drive scan built on its identity export.
#pragma once

#include <QLibrary>
#include <QList>

#include "kestro_device_info.h"

struct DeviceInfo;

class CDeviceIdentityApi {
  public:
    // The binding, made on the first call: the program's folder becomes the current folder and
    // the library is loaded from it. Lives until the program ends.
    static CDeviceIdentityApi* getInstance();

    // Whether the library was loaded and its identity export found.
    bool isLoaded() const { return m_isLoaded; }

    // The USB storage devices behind the drive letters A to Z, in that order: drive letter, ids
    // and serial number; every other field at its default. Blocks for 26 lookups.
    QList<KestroDeviceInfoTag> getUsbDiskDeviceList();

  private:
    CDeviceIdentityApi();

    using DeviceInfoGet = int32_t (*)(const char* path, DeviceInfo* record);

    QLibrary m_library;
    bool m_isLoaded = false;
    DeviceInfoGet m_deviceInfoGet = nullptr;
};
