// Windows back end of the HID layer: SetupAPI enumeration of the HID interface class, the HID
// class driver's HidD/HidP calls loaded at run time from the system's hid.dll, and overlapped
// reads and writes on the interface's file handle.
#include <windows.h>

#include <setupapi.h>

#include <hidsdi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "hid/hid.h"
#include "hid/hid_backend.h"
#include "hid_win_internal.h"

namespace {

// Feature report request of the HID class driver.
constexpr DWORD kGetFeatureRequest = 0x000B0192;

// A write that the device does not take within this time is cancelled and fails: no write waits
// without bound (a stalled or removed device must not hold the process-wide write lock).
constexpr DWORD kWriteTimeoutMs = 1000;

// Buffers for the device strings, in bytes, as the HID class driver takes them.
constexpr ULONG kStringBufferBytes = 1024;

typedef BOOLEAN(WINAPI* HidD_GetAttributes_)(HANDLE, PHIDD_ATTRIBUTES);
typedef BOOLEAN(WINAPI* HidD_GetString_)(HANDLE, PVOID, ULONG);
typedef BOOLEAN(WINAPI* HidD_SetFeature_)(HANDLE, PVOID, ULONG);
typedef BOOLEAN(WINAPI* HidD_GetFeature_)(HANDLE, PVOID, ULONG);
typedef BOOLEAN(WINAPI* HidD_GetIndexedString_)(HANDLE, ULONG, PVOID, ULONG);
typedef BOOLEAN(WINAPI* HidD_GetPreparsedData_)(HANDLE, PHIDP_PREPARSED_DATA*);
typedef BOOLEAN(WINAPI* HidD_FreePreparsedData_)(PHIDP_PREPARSED_DATA);
typedef NTSTATUS(WINAPI* HidP_GetCaps_)(PHIDP_PREPARSED_DATA, PHIDP_CAPS);

// The HID class library and its entry points, loaded once for the life of the process.
struct HidClassLibrary {
    HMODULE module = nullptr;
    HidD_GetAttributes_ GetAttributes = nullptr;
    HidD_GetString_ GetSerialNumberString = nullptr;
    HidD_GetString_ GetManufacturerString = nullptr;
    HidD_GetString_ GetProductString = nullptr;
    HidD_SetFeature_ SetFeature = nullptr;
    HidD_GetFeature_ GetFeature = nullptr;
    HidD_GetIndexedString_ GetIndexedString = nullptr;
    HidD_GetPreparsedData_ GetPreparsedData = nullptr;
    HidD_FreePreparsedData_ FreePreparsedData = nullptr;
    HidP_GetCaps_ GetCaps = nullptr;
};

HidClassLibrary _gp_hidClass;
std::mutex _gp_hidClassMutex;

HANDLE _gp_Hid_WriteMutex = nullptr;
// Set once at shutdown; read without the lock so that the switch can be thrown from a signal
// handler and a write waiting for the lock gives up at once.
std::atomic<int> _gp_isAppDestoryWin{0};

template <typename Function>
bool resolve(HMODULE module, const char* name, Function& entry) {
    entry = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != nullptr;
}

// Loads hid.dll from the system folder (never from the search path, where a planted copy could
// stand in for it) and resolves every entry point; all of them are required.
bool loadHidClassLibrary(HidClassLibrary& library) {
    char path[MAX_PATH + 16];
    const UINT folderLength = GetSystemDirectoryA(path, MAX_PATH);
    if (folderLength == 0 || folderLength >= MAX_PATH) {
        return false;
    }
    std::strcat(path, "\\hid.dll");
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
        return false;
    }
    library.module = module;
    const bool complete =
        resolve(module, "HidD_GetAttributes", library.GetAttributes) &&
        resolve(module, "HidD_GetSerialNumberString", library.GetSerialNumberString) &&
        resolve(module, "HidD_GetManufacturerString", library.GetManufacturerString) &&
        resolve(module, "HidD_GetProductString", library.GetProductString) &&
        resolve(module, "HidD_SetFeature", library.SetFeature) &&
        resolve(module, "HidD_GetFeature", library.GetFeature) &&
        resolve(module, "HidD_GetIndexedString", library.GetIndexedString) &&
        resolve(module, "HidD_GetPreparsedData", library.GetPreparsedData) &&
        resolve(module, "HidD_FreePreparsedData", library.FreePreparsedData) &&
        resolve(module, "HidP_GetCaps", library.GetCaps);
    if (!complete) {
        FreeLibrary(module);
        library = HidClassLibrary{};
    }
    return complete;
}

// Opens an interface for reading and writing: exclusively first, shared when another handle
// has it open already.
HANDLE openInterface(const char* path, DWORD flags) {
    HANDLE handle =
        CreateFileA(path, GENERIC_WRITE | GENERIC_READ, 0, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        handle = CreateFileA(path, GENERIC_WRITE | GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, flags, nullptr);
    }
    return handle;
}

// Usage page, usage and report lengths of an open interface; false when unreadable.
bool readCaps(HANDLE handle, HIDP_CAPS& caps) {
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!_gp_hidClass.GetPreparsedData(handle, &preparsed)) {
        return false;
    }
    const bool read = _gp_hidClass.GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
    _gp_hidClass.FreePreparsedData(preparsed);
    return read;
}

// One device string, or null when the driver cannot read it.
wchar_t* readString(HANDLE handle, HidD_GetString_ read) {
    wchar_t buffer[kStringBufferBytes / sizeof(wchar_t)] = {};
    if (!read(handle, buffer, sizeof buffer)) {
        return nullptr;
    }
    buffer[sizeof buffer / sizeof buffer[0] - 1] = L'\0';
    return hid_duplicateWide(buffer);
}

// The hexadecimal number after "&mi_" in an interface path, -1 when absent or not a number.
int interfaceNumberOf(const char* path) {
    const char* marker = std::strstr(path, "&mi_");
    if (marker == nullptr) {
        return -1;
    }
    char* end = nullptr;
    const long number = std::strtol(marker + 4, &end, 16);
    return end == marker + 4 ? -1 : static_cast<int>(number);
}

}  // namespace

struct hid_device_ {
    HANDLE device_handle = INVALID_HANDLE_VALUE;
    BOOL blocking = TRUE;
    size_t input_report_length = 0;
    wchar_t* last_error_str = nullptr;
    DWORD last_error_num = 0;
    BOOL read_pending = FALSE;
    unsigned char* read_buf = nullptr;
    OVERLAPPED ol{};  // the read, with its own auto-reset event
    HANDLE write_event = nullptr;
    HANDLE io_mutex = nullptr;  // keeps a write and the start and collection of a read apart
    // Writers inside hid_write; hid_close waits for them before it frees the device.
    std::atomic<int> active_writers{0};
    std::atomic<bool> closing{false};
};

HidSearchLock::HidSearchLock() {}
HidSearchLock::~HidSearchLock() {}

namespace {

// Replaces the device's last error with the system's text for the current error code, cut at
// its first carriage return.
void registerError(hid_device* device) {
    const DWORD error = GetLastError();
    LPWSTR message = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    if (message != nullptr) {
        if (wchar_t* lineEnd = std::wcschr(message, L'\r')) {
            *lineEnd = L'\0';
        }
    }
    std::free(device->last_error_str);
    device->last_error_str = hid_duplicateWide(message);
    device->last_error_num = error;
    LocalFree(message);
}

class IoLock {
  public:
    explicit IoLock(HANDLE mutex) : mutex_(mutex) { WaitForSingleObject(mutex_, INFINITE); }
    ~IoLock() { ReleaseMutex(mutex_); }
    IoLock(const IoLock&) = delete;
    IoLock& operator=(const IoLock&) = delete;

  private:
    HANDLE mutex_;
};

void freeDevice(hid_device* device) {
    if (device->device_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(device->device_handle);
    }
    for (HANDLE handle : {device->ol.hEvent, device->write_event, device->io_mutex}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    std::free(device->last_error_str);
    std::free(device->read_buf);
    delete device;
}

}  // namespace

extern "C" int hid_init(void) {
    std::lock_guard lock(_gp_hidClassMutex);
    if (_gp_hidClass.module != nullptr) {
        return 0;
    }
    return loadHidClassLibrary(_gp_hidClass) ? 0 : -1;
}

extern "C" int hid_exit(void) {
    std::lock_guard lock(_gp_hidClassMutex);
    if (_gp_hidClass.module != nullptr) {
        FreeLibrary(_gp_hidClass.module);
        _gp_hidClass = HidClassLibrary{};
    }
    return 0;
}

extern "C" int hid_preinit(void) {
    if (_gp_Hid_WriteMutex == nullptr) {
        _gp_Hid_WriteMutex = CreateMutexA(nullptr, FALSE, nullptr);
    }
    return hid_init();
}

extern "C" int hid_waitDestroy(void) {
    // No lock: the switch is one atomic store, safe from a signal handler. Writes check it before
    // and after they take the write lock, so none starts once it is set.
    _gp_isAppDestoryWin.store(1);
    return 0;
}

extern "C" struct hid_device_info* hid_enumerate(unsigned short vendor_id,
                                                 unsigned short product_id) {
    if (hid_init() < 0) {
        return nullptr;
    }
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    hid_forEachInterface(kHidInterfaceClass, [&](const HidInterfaceDetail& detail) {
        HANDLE handle = openInterface(detail.path, 0);
        if (handle == INVALID_HANDLE_VALUE) {
            return true;
        }
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        _gp_hidClass.GetAttributes(handle, &attributes);
        const bool wanted =
            (vendor_id == 0 && product_id == 0) ||
            (attributes.VendorID == vendor_id && attributes.ProductID == product_id);
        if (wanted) {
            auto* node = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
            if (node == nullptr) {
                CloseHandle(handle);
                return false;
            }
            node->path = hid_duplicateString(detail.path);
            node->vendor_id = attributes.VendorID;
            node->product_id = attributes.ProductID;
            node->release_number = attributes.VersionNumber;
            HIDP_CAPS caps{};
            if (readCaps(handle, caps)) {
                node->usage_page = caps.UsagePage;
                node->usage = caps.Usage;
                node->input_report_length = caps.InputReportByteLength;
                node->output_report_length = caps.OutputReportByteLength;
            }
            node->serial_number = readString(handle, _gp_hidClass.GetSerialNumberString);
            node->manufacturer_string = readString(handle, _gp_hidClass.GetManufacturerString);
            node->product_string = readString(handle, _gp_hidClass.GetProductString);
            node->interface_number = interfaceNumberOf(detail.path);
            node->dev_inst = detail.devInst;
            *tail = node;
            tail = &node->next;
        }
        CloseHandle(handle);
        return true;
    });
    return head;
}

extern "C" hid_device* hid_open_path(const char* path) {
    if (path == nullptr || hid_init() < 0) {
        return nullptr;
    }
    auto* device = new hid_device_;
    device->ol.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    device->write_event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    device->io_mutex = CreateMutexA(nullptr, FALSE, nullptr);
    device->device_handle = openInterface(path, FILE_FLAG_OVERLAPPED);
    HIDP_CAPS caps{};
    if (device->ol.hEvent == nullptr || device->write_event == nullptr ||
        device->io_mutex == nullptr || device->device_handle == INVALID_HANDLE_VALUE ||
        !readCaps(device->device_handle, caps) || caps.InputReportByteLength == 0) {
        registerError(device);
        freeDevice(device);
        return nullptr;
    }
    device->input_report_length = caps.InputReportByteLength;
    device->read_buf = static_cast<unsigned char*>(std::calloc(1, device->input_report_length));
    if (device->read_buf == nullptr) {
        freeDevice(device);
        return nullptr;
    }
    return device;
}

extern "C" int hid_write(hid_device* device, const unsigned char* data, size_t length) {
    if (device == nullptr || data == nullptr || _gp_isAppDestoryWin.load() != 0) {
        return -1;
    }
    device->active_writers.fetch_add(1);
    const bool globalLock = _gp_Hid_WriteMutex != nullptr &&
                            WaitForSingleObject(_gp_Hid_WriteMutex, INFINITE) == WAIT_OBJECT_0;
    int result = -1;
    {
        IoLock ioLock(device->io_mutex);
        if (_gp_isAppDestoryWin.load() == 0 && !device->closing.load()) {
            OVERLAPPED overlapped{};
            overlapped.hEvent = device->write_event;
            DWORD written = 0;
            BOOL done = WriteFile(device->device_handle, data, static_cast<DWORD>(length), nullptr,
                                  &overlapped);
            if (done || GetLastError() == ERROR_IO_PENDING) {
                if (!done &&
                    WaitForSingleObject(overlapped.hEvent, kWriteTimeoutMs) != WAIT_OBJECT_0) {
                    CancelIoEx(device->device_handle, &overlapped);
                }
                done = GetOverlappedResult(device->device_handle, &overlapped, &written, TRUE);
            }
            if (done) {
                result = static_cast<int>(written);
            } else {
                registerError(device);
            }
        }
    }
    if (globalLock) {
        ReleaseMutex(_gp_Hid_WriteMutex);
    }
    device->active_writers.fetch_sub(1);
    return result;
}

extern "C" int hid_read_timeout(hid_device* device, unsigned char* data, size_t length,
                                int milliseconds) {
    if (device == nullptr || data == nullptr) {
        return -1;
    }
    if (!device->read_pending) {
        IoLock ioLock(device->io_mutex);
        device->read_pending = TRUE;
        std::memset(device->read_buf, 0, device->input_report_length);
        ResetEvent(device->ol.hEvent);
        DWORD ignored = 0;
        if (!ReadFile(device->device_handle, device->read_buf,
                      static_cast<DWORD>(device->input_report_length), &ignored, &device->ol) &&
            GetLastError() != ERROR_IO_PENDING) {
            registerError(device);
            CancelIoEx(device->device_handle, &device->ol);
            device->read_pending = FALSE;
            return -1;
        }
    }
    // The wait for data happens outside the I/O lock, so a waiting reader never holds up a
    // writer; a read that times out stays pending for the next call.
    const DWORD wait = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    if (WaitForSingleObject(device->ol.hEvent, wait) != WAIT_OBJECT_0) {
        return 0;
    }
    DWORD received = 0;
    BOOL collected;
    {
        IoLock ioLock(device->io_mutex);
        collected = GetOverlappedResult(device->device_handle, &device->ol, &received, TRUE);
        device->read_pending = FALSE;
        if (!collected) {
            registerError(device);
        }
    }
    if (!collected) {
        return -1;
    }
    received = std::min<DWORD>(received, static_cast<DWORD>(device->input_report_length));
    if (received == 0) {
        return 0;
    }
    const unsigned char* report = device->read_buf;
    if (report[0] == 0) {  // no report ids: the leading 0 is not part of the report
        ++report;
        --received;
    }
    const size_t copied = std::min<size_t>(length, received);
    std::memcpy(data, report, copied);
    return static_cast<int>(copied);
}

extern "C" int hid_read(hid_device* device, unsigned char* data, size_t length) {
    return hid_read_timeout(device, data, length, device != nullptr && device->blocking ? -1 : 0);
}

extern "C" int hid_set_nonblocking(hid_device* device, int nonblock) {
    if (device == nullptr) {
        return -1;
    }
    device->blocking = !nonblock;
    return 0;
}

extern "C" int hid_send_feature_report(hid_device* device, const unsigned char* data,
                                       size_t length) {
    if (device == nullptr ||
        !_gp_hidClass.SetFeature(device->device_handle, const_cast<unsigned char*>(data),
                                 static_cast<ULONG>(length))) {
        if (device != nullptr) {
            registerError(device);
        }
        return -1;
    }
    return static_cast<int>(length);
}

extern "C" int hid_get_feature_report(hid_device* device, unsigned char* data, size_t length) {
    if (device == nullptr) {
        return -1;
    }
    OVERLAPPED overlapped{};
    overlapped.hEvent = device->write_event;
    DWORD returned = 0;
    BOOL done =
        DeviceIoControl(device->device_handle, kGetFeatureRequest, data, static_cast<DWORD>(length),
                        data, static_cast<DWORD>(length), &returned, &overlapped);
    if (!done && GetLastError() == ERROR_IO_PENDING) {
        done = GetOverlappedResult(device->device_handle, &overlapped, &returned, TRUE);
    }
    if (!done) {
        registerError(device);
        return -1;
    }
    return static_cast<int>(returned);
}

namespace {

int readDeviceString(hid_device* device, HidD_GetString_ read, wchar_t* buffer, size_t maxChars) {
    if (device == nullptr || buffer == nullptr || maxChars == 0) {
        return -1;
    }
    if (!read(device->device_handle, buffer, static_cast<ULONG>(maxChars * sizeof(wchar_t)))) {
        registerError(device);
        return -1;
    }
    buffer[maxChars - 1] = L'\0';
    return 0;
}

}  // namespace

extern "C" int hid_get_manufacturer_string(hid_device* device, wchar_t* string, size_t maxlen) {
    return readDeviceString(device, _gp_hidClass.GetManufacturerString, string, maxlen);
}

extern "C" int hid_get_product_string(hid_device* device, wchar_t* string, size_t maxlen) {
    return readDeviceString(device, _gp_hidClass.GetProductString, string, maxlen);
}

extern "C" int hid_get_serial_number_string(hid_device* device, wchar_t* string, size_t maxlen) {
    return readDeviceString(device, _gp_hidClass.GetSerialNumberString, string, maxlen);
}

extern "C" int hid_get_indexed_string(hid_device* device, int string_index, wchar_t* string,
                                      size_t maxlen) {
    if (device == nullptr || string == nullptr || maxlen == 0) {
        return -1;
    }
    if (!_gp_hidClass.GetIndexedString(device->device_handle, static_cast<ULONG>(string_index),
                                       string, static_cast<ULONG>(maxlen * sizeof(wchar_t)))) {
        registerError(device);
        return -1;
    }
    string[maxlen - 1] = L'\0';
    return 0;
}

extern "C" const wchar_t* hid_error(hid_device* device) {
    return device != nullptr ? device->last_error_str : nullptr;
}

extern "C" void hid_close(hid_device* device) {
    if (device == nullptr) {
        return;
    }
    // Writers of other threads that are inside hid_write give up (their I/O is cancelled and they
    // see the closing mark); the device is freed only after the last one left.
    device->closing.store(true);
    CancelIoEx(device->device_handle, nullptr);
    // A cancelled read ends only when the driver completes it, which may come after CancelIoEx
    // returned; until then the driver may still write into the read buffer and the OVERLAPPED.
    if (device->read_pending) {
        DWORD ignored = 0;
        GetOverlappedResult(device->device_handle, &device->ol, &ignored, TRUE);
        device->read_pending = FALSE;
    }
    while (device->active_writers.load() != 0) {
        Sleep(1);
    }
    freeDevice(device);
}
