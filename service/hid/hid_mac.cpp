// macOS back end of the HID layer, on the IOKit HID manager. Input reports arrive
// asynchronously: every open device has a read thread running a CoreFoundation run loop on
// which the device is scheduled; the report callback queues each report (the newest 32 are
// kept) and hid_read_timeout takes them from that queue. The manager's removal callback marks
// unplugged devices.
//
// Lock order: the write lock (_gp_hidWriteMutex), then device_list_mutex or a device's report
// queue mutex. A device's users lock is taken alone.
#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/hid/IOHIDManager.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cerrno>
#include <climits>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <new>
#include <optional>

#include "hid/hid.h"
#include "hid/hid_backend.h"
#include "util/zd_util.h"

static_assert(sizeof(wchar_t) == 4, "wide strings are converted as UTF-32");

namespace {

// Reports kept per device while nobody reads; older ones are dropped.
constexpr size_t kQueuedReportLimit = 32;
// Characters of a device string in the enumeration list (a terminator follows).
constexpr size_t kEnumerationStringChars = 255;
// Bytes of the "Transport" property in a device path (a terminator follows).
constexpr CFIndex kTransportBytes = 31;
constexpr size_t kPathBytes = 128;
// One run of a read thread's loop; the thread runs it again until it is told to end.
constexpr CFTimeInterval kReadLoopRunSeconds = 1000;
// A write waiting for the write lock looks at the shutdown switch this often, since the switch
// may be thrown from a signal handler, which can wake nobody.
constexpr long kWriteLockPollNanoseconds = 10 * 1000 * 1000;

struct input_report {
    uint8_t* data;
    size_t len;
    input_report* next;
};

}  // namespace

struct hid_device_ {
    IOHIDDeviceRef device_handle = nullptr;  // one reference while open
    int blocking = 1;
    std::atomic<int> disconnected{0};
    CFStringRef run_loop_mode = nullptr;  // "HIDAPI_%p"
    uint8_t* input_report_buf = nullptr;
    CFIndex max_input_report_len = 0;

    // The read thread, its run loop and the source whose action stops that loop. The device
    // holds its own reference on the loop: the thread's ends with the thread, and a removal may
    // still wake the loop until hid_close has taken the device off the device list.
    pthread_t thread{};
    CFRunLoopRef run_loop = nullptr;  // set under device_list_mutex; retained
    CFRunLoopSourceRef source = nullptr;
    std::barrier<> barrier{2};           // the read thread has scheduled the device
    std::barrier<> shutdown_barrier{2};  // the read thread has left its loop
    std::atomic<int> shutdown_thread{0};

    // Received reports, oldest first.
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    input_report* input_reports = nullptr;
    size_t queued_reports = 0;

    // Writers and feature-report calls inside the layer; hid_close marks `closing`, which
    // turns new ones away, and waits until none is left before it frees anything.
    std::mutex users_mutex;
    std::condition_variable users_left;
    int users = 0;
    bool closing = false;

    hid_device* next = nullptr;  // device_list
};

namespace {

IOHIDManagerRef hid_mgr = nullptr;
CFRunLoopRef hid_mgr_run_loop = nullptr;  // retained while the manager is scheduled on it
std::mutex hid_mgr_mutex;

hid_device* device_list = nullptr;
pthread_mutex_t device_list_mutex = PTHREAD_MUTEX_INITIALIZER;

// Shutdown switch. Lock-free, so that hid_waitDestroy may throw it from a signal handler.
std::atomic<int> _gp_isAppDestoryMac{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Serialises all writes of the process and keeps the searches from overlapping them. A writer
// that waits for it gives up once the shutdown switch is thrown, so no write waits without bound
// after shutdown, whatever the holder is stuck in.
class HidWriteLock {
  public:
    // False when `giveUpOnShutdown` and the shutdown switch is thrown before the lock is free.
    bool acquire(bool giveUpOnShutdown) {
        pthread_mutex_lock(&mutex_);
        while (held_) {
            if (giveUpOnShutdown && _gp_isAppDestoryMac.load() != 0) {
                pthread_mutex_unlock(&mutex_);
                return false;
            }
            const timespec slice = {0, kWriteLockPollNanoseconds};
            pthread_cond_timedwait_relative_np(&released_, &mutex_, &slice);
        }
        held_ = true;
        pthread_mutex_unlock(&mutex_);
        return true;
    }
    void release() {
        pthread_mutex_lock(&mutex_);
        held_ = false;
        pthread_cond_signal(&released_);
        pthread_mutex_unlock(&mutex_);
    }

  private:
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t released_ = PTHREAD_COND_INITIALIZER;
    bool held_ = false;
};

HidWriteLock _gp_hidWriteMutex;

// A writer or feature-report call inside the layer; not admitted once the device is closing.
class DeviceUse {
  public:
    explicit DeviceUse(hid_device* dev) : dev_(dev) {
        std::lock_guard lock(dev_->users_mutex);
        admitted_ = !dev_->closing;
        if (admitted_) {
            ++dev_->users;
        }
    }
    ~DeviceUse() {
        if (admitted_) {
            std::lock_guard lock(dev_->users_mutex);
            if (--dev_->users == 0) {
                dev_->users_left.notify_all();
            }
        }
    }
    DeviceUse(const DeviceUse&) = delete;
    DeviceUse& operator=(const DeviceUse&) = delete;

    bool admitted() const { return admitted_; }

  private:
    hid_device* dev_;
    bool admitted_ = false;
};

// ---- device properties ----

int32_t get_int_property(IOHIDDeviceRef device, CFStringRef key) {
    int32_t value = 0;
    CFTypeRef property = IOHIDDeviceGetProperty(device, key);
    if (property != nullptr && CFGetTypeID(property) == CFNumberGetTypeID()) {
        CFNumberGetValue(static_cast<CFNumberRef>(property), kCFNumberSInt32Type, &value);
    }
    return value;
}

// Copies a string property as wide text, at most `maxChars` characters, terminated when there
// is room. The number of characters copied, or -1 when the device has no such string.
long copy_wide_property(IOHIDDeviceRef device, CFStringRef key, wchar_t* buffer, size_t maxChars) {
    CFTypeRef property = IOHIDDeviceGetProperty(device, key);
    if (property == nullptr || CFGetTypeID(property) != CFStringGetTypeID()) {
        return -1;
    }
    const auto text = static_cast<CFStringRef>(property);
    const CFIndex chars =
        std::min<CFIndex>(CFStringGetLength(text), static_cast<CFIndex>(maxChars));
    CFIndex usedBytes = 0;
    CFStringGetBytes(text, CFRangeMake(0, chars), kCFStringEncodingUTF32LE, '?', false,
                     reinterpret_cast<UInt8*>(buffer),
                     static_cast<CFIndex>(maxChars * sizeof(wchar_t)), &usedBytes);
    const auto copied = static_cast<size_t>(usedBytes) / sizeof(wchar_t);
    if (copied < maxChars) {
        buffer[copied] = L'\0';
    }
    return static_cast<long>(copied);
}

// A new copy of a string property for the enumeration list; empty when the device has none.
wchar_t* dup_wide_property(IOHIDDeviceRef device, CFStringRef key) {
    wchar_t buffer[kEnumerationStringChars + 1];
    if (copy_wide_property(device, key, buffer, kEnumerationStringChars) < 0) {
        buffer[0] = L'\0';
    }
    buffer[kEnumerationStringChars] = L'\0';
    return hid_duplicateWide(buffer);
}

// "<transport>_<vid>_<pid>_<object address>"; empty for a device without a transport. Valid
// only within this process.
void make_path(IOHIDDeviceRef device, char* buffer, size_t size) {
    buffer[0] = '\0';
    CFTypeRef transport = IOHIDDeviceGetProperty(device, CFSTR(kIOHIDTransportKey));
    if (transport == nullptr || CFGetTypeID(transport) != CFStringGetTypeID()) {
        return;
    }
    const auto text = static_cast<CFStringRef>(transport);
    char transportText[kTransportBytes + 1] = {};
    CFIndex used = 0;
    CFStringGetBytes(text, CFRangeMake(0, CFStringGetLength(text)), kCFStringEncodingUTF8, '?',
                     false, reinterpret_cast<UInt8*>(transportText), kTransportBytes, &used);
    transportText[used] = '\0';
    std::snprintf(buffer, size, "%s_%04hx_%04hx_%p", transportText,
                  static_cast<unsigned short>(get_int_property(device, CFSTR(kIOHIDVendorIDKey))),
                  static_cast<unsigned short>(get_int_property(device, CFSTR(kIOHIDProductIDKey))),
                  static_cast<void*>(device));
}

// ---- process-wide manager ----

void hid_device_removal_callback(void*, IOReturn, void*, IOHIDDeviceRef device) {
    pthread_mutex_lock(&device_list_mutex);
    for (hid_device* dev = device_list; dev != nullptr; dev = dev->next) {
        if (dev->device_handle != device) {
            continue;
        }
        dev->disconnected = 1;
        // The stop source rather than CFRunLoopStop: a stop reaches only a run in progress,
        // while a signalled source also ends the next run when the read thread is between two.
        if (dev->run_loop != nullptr) {
            CFRunLoopSourceSignal(dev->source);
            CFRunLoopWakeUp(dev->run_loop);
        }
    }
    pthread_mutex_unlock(&device_list_mutex);
}

// The manager's devices, each with its path; the caller releases the set (null when none).
CFSetRef copy_devices() {
    return hid_init() == 0 ? IOHIDManagerCopyDevices(hid_mgr) : nullptr;
}

// ---- open devices ----

void free_reports(hid_device* dev) {
    while (dev->input_reports != nullptr) {
        input_report* oldest = dev->input_reports;
        dev->input_reports = oldest->next;
        std::free(oldest->data);
        std::free(oldest);
    }
    dev->queued_reports = 0;
}

hid_device* new_hid_device() {
    auto* dev = new (std::nothrow) hid_device;
    if (dev == nullptr) {
        return nullptr;
    }
    pthread_mutex_init(&dev->mutex, nullptr);
    pthread_cond_init(&dev->condition, nullptr);
    pthread_mutex_lock(&device_list_mutex);
    hid_device** tail = &device_list;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = dev;
    pthread_mutex_unlock(&device_list_mutex);
    return dev;
}

void free_hid_device(hid_device* dev) {
    pthread_mutex_lock(&device_list_mutex);
    for (hid_device** link = &device_list; *link != nullptr; link = &(*link)->next) {
        if (*link == dev) {
            *link = dev->next;
            break;
        }
    }
    pthread_mutex_unlock(&device_list_mutex);

    free_reports(dev);
    if (dev->source != nullptr) {
        CFRelease(dev->source);
    }
    if (dev->run_loop != nullptr) {
        CFRelease(dev->run_loop);
    }
    if (dev->run_loop_mode != nullptr) {
        CFRelease(dev->run_loop_mode);
    }
    if (dev->device_handle != nullptr) {
        CFRelease(dev->device_handle);
    }
    std::free(dev->input_report_buf);
    pthread_cond_destroy(&dev->condition);
    pthread_mutex_destroy(&dev->mutex);
    delete dev;
}

// On the read thread: queue one report, dropping the oldest beyond the limit.
void hid_report_callback(void* context, IOReturn, void*, IOHIDReportType, uint32_t, uint8_t* report,
                         CFIndex length) {
    auto* dev = static_cast<hid_device*>(context);
    auto* node = static_cast<input_report*>(std::calloc(1, sizeof(input_report)));
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    uint8_t* data = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
    if (node == nullptr || data == nullptr) {
        std::free(node);
        std::free(data);
        return;
    }
    std::memcpy(data, report, size);
    node->data = data;
    node->len = size;

    pthread_mutex_lock(&dev->mutex);
    input_report** tail = &dev->input_reports;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = node;
    if (++dev->queued_reports > kQueuedReportLimit) {
        input_report* oldest = dev->input_reports;
        dev->input_reports = oldest->next;
        std::free(oldest->data);
        std::free(oldest);
        --dev->queued_reports;
    }
    pthread_cond_signal(&dev->condition);
    pthread_mutex_unlock(&dev->mutex);
}

// The stop source's action, on the read thread's loop.
void perform_signal_callback(void*) {
    CFRunLoopStop(CFRunLoopGetCurrent());
}

void* read_thread(void* param) {
    auto* dev = static_cast<hid_device*>(param);
    CFRunLoopRef loop = CFRunLoopGetCurrent();
    IOHIDDeviceScheduleWithRunLoop(dev->device_handle, loop, dev->run_loop_mode);

    CFRunLoopSourceContext context{};
    context.info = dev;
    context.perform = perform_signal_callback;
    dev->source = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
    CFRunLoopAddSource(loop, dev->source, dev->run_loop_mode);

    pthread_mutex_lock(&device_list_mutex);
    dev->run_loop = static_cast<CFRunLoopRef>(const_cast<void*>(CFRetain(loop)));
    pthread_mutex_unlock(&device_list_mutex);
    dev->barrier.arrive_and_wait();

    while (dev->shutdown_thread == 0 && dev->disconnected == 0) {
        const CFRunLoopRunResult code =
            CFRunLoopRunInMode(dev->run_loop_mode, kReadLoopRunSeconds, false);
        if (code == kCFRunLoopRunFinished) {
            dev->disconnected = 1;
            break;
        }
        if (code != kCFRunLoopRunTimedOut && code != kCFRunLoopRunHandledSource) {
            dev->shutdown_thread = 1;
            break;
        }
    }

    // Readers waiting for a report learn that none will come.
    pthread_mutex_lock(&dev->mutex);
    pthread_cond_broadcast(&dev->condition);
    pthread_mutex_unlock(&dev->mutex);

    dev->shutdown_barrier.arrive_and_wait();
    return nullptr;
}

// Copies the oldest report (at most `length` bytes) and drops it; called with the queue locked.
int return_data(hid_device* dev, unsigned char* data, size_t length) {
    input_report* oldest = dev->input_reports;
    const size_t count = std::min(length, oldest->len);
    std::memcpy(data, oldest->data, count);
    dev->input_reports = oldest->next;
    --dev->queued_reports;
    std::free(oldest->data);
    std::free(oldest);
    return static_cast<int>(count);
}

// How a wait for an input report ended.
enum class ReportWait {
    Queued,    // a report is queued
    TimedOut,  // the deadline passed
    Failed,    // the device went away or the wait failed
};

// Waits, with the queue locked, until a report is queued, the deadline passes, or the device
// goes away or the wait fails. A deadline comes from zd_Util_GetWaitDeadline and is
// waited for on the library's monotonic clock, so setting the wall clock neither ends the wait
// early nor stretches it; without one the wait has no bound.
ReportWait wait_for_report(hid_device* dev, const std::optional<int64_t>& deadline) {
    while (dev->input_reports == nullptr) {
        if (dev->shutdown_thread != 0 || dev->disconnected != 0) {
            return ReportWait::Failed;
        }
        const int result =
            deadline ? zd_Util_ThreadCondTimedWait(&dev->condition, &dev->mutex, *deadline)
                     : pthread_cond_wait(&dev->condition, &dev->mutex);
        if (result == ETIMEDOUT && dev->input_reports == nullptr) {
            return ReportWait::TimedOut;
        }
        if (result != 0 && result != ETIMEDOUT) {
            return ReportWait::Failed;
        }
    }
    return ReportWait::Queued;
}

// Sends one report whose first byte is its id (0: no id, and the byte is not sent).
int set_report(hid_device* dev, IOHIDReportType type, const unsigned char* data, size_t length) {
    if (data == nullptr || length == 0 || length > INT_MAX) {
        return -1;
    }
    const unsigned char* report = data;
    CFIndex reportLength = static_cast<CFIndex>(length);
    if (data[0] == 0) {
        ++report;
        --reportLength;
    }
    const IOReturn result =
        IOHIDDeviceSetReport(dev->device_handle, type, data[0], report, reportLength);
    return result == kIOReturnSuccess ? static_cast<int>(length) : -1;
}

}  // namespace

HidSearchLock::HidSearchLock() {
    _gp_hidWriteMutex.acquire(false);
}

HidSearchLock::~HidSearchLock() {
    _gp_hidWriteMutex.release();
}

extern "C" {

int hid_init(void) {
    std::lock_guard lock(hid_mgr_mutex);
    if (hid_mgr != nullptr) {
        return 0;
    }
    IOHIDManagerRef manager = IOHIDManagerCreate(kCFAllocatorDefault, kIOHIDOptionsTypeNone);
    if (manager == nullptr) {
        return -1;
    }
    CFRunLoopRef loop = CFRunLoopGetCurrent();
    IOHIDManagerSetDeviceMatching(manager, nullptr);
    IOHIDManagerScheduleWithRunLoop(manager, loop, kCFRunLoopDefaultMode);
    // Registered once for the manager's life: every open device relies on it.
    IOHIDManagerRegisterDeviceRemovalCallback(manager, hid_device_removal_callback, nullptr);
    if (IOHIDManagerOpen(manager, kIOHIDOptionsTypeNone) != kIOReturnSuccess) {
        IOHIDManagerRegisterDeviceRemovalCallback(manager, nullptr, nullptr);
        IOHIDManagerUnscheduleFromRunLoop(manager, loop, kCFRunLoopDefaultMode);
        CFRelease(manager);
        return -1;
    }
    hid_mgr = manager;
    hid_mgr_run_loop = static_cast<CFRunLoopRef>(const_cast<void*>(CFRetain(loop)));
    return 0;
}

int hid_exit(void) {
    std::lock_guard lock(hid_mgr_mutex);
    if (hid_mgr != nullptr) {
        IOHIDManagerClose(hid_mgr, kIOHIDOptionsTypeNone);
        IOHIDManagerRegisterDeviceRemovalCallback(hid_mgr, nullptr, nullptr);
        IOHIDManagerUnscheduleFromRunLoop(hid_mgr, hid_mgr_run_loop, kCFRunLoopDefaultMode);
        CFRelease(hid_mgr);
        CFRelease(hid_mgr_run_loop);
        hid_mgr = nullptr;
        hid_mgr_run_loop = nullptr;
    }
    return 0;
}

struct hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    std::setlocale(LC_ALL, "");
    CFSetRef set = copy_devices();
    if (set == nullptr) {
        return nullptr;
    }
    const CFIndex count = CFSetGetCount(set);
    auto** devices =
        static_cast<const void**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(void*)));
    if (devices == nullptr) {
        CFRelease(set);
        return nullptr;
    }
    CFSetGetValues(set, devices);

    const bool everything = vendor_id == 0 && product_id == 0;
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (CFIndex i = 0; i < count; ++i) {
        auto device = static_cast<IOHIDDeviceRef>(const_cast<void*>(devices[i]));
        const auto vid =
            static_cast<unsigned short>(get_int_property(device, CFSTR(kIOHIDVendorIDKey)));
        const auto pid =
            static_cast<unsigned short>(get_int_property(device, CFSTR(kIOHIDProductIDKey)));
        if (!everything && (vid != vendor_id || pid != product_id)) {
            continue;
        }
        auto* node = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        if (node == nullptr) {
            break;
        }
        char path[kPathBytes];
        make_path(device, path, sizeof path);
        node->path = hid_duplicateString(path);
        node->vendor_id = vid;
        node->product_id = pid;
        node->serial_number = dup_wide_property(device, CFSTR(kIOHIDSerialNumberKey));
        node->release_number =
            static_cast<unsigned short>(get_int_property(device, CFSTR(kIOHIDVersionNumberKey)));
        node->manufacturer_string = dup_wide_property(device, CFSTR(kIOHIDManufacturerKey));
        node->product_string = dup_wide_property(device, CFSTR(kIOHIDProductKey));
        node->usage_page =
            static_cast<unsigned short>(get_int_property(device, CFSTR(kIOHIDPrimaryUsagePageKey)));
        node->usage =
            static_cast<unsigned short>(get_int_property(device, CFSTR(kIOHIDPrimaryUsageKey)));
        node->interface_number = -1;
        node->input_report_length =
            static_cast<unsigned int>(get_int_property(device, CFSTR(kIOHIDMaxInputReportSizeKey)));
        node->output_report_length = static_cast<unsigned int>(
            get_int_property(device, CFSTR(kIOHIDMaxOutputReportSizeKey)));
        *tail = node;
        tail = &node->next;
    }
    std::free(devices);
    CFRelease(set);
    return head;
}

hid_device* hid_open_path(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    hid_device* dev = new_hid_device();
    if (dev == nullptr) {
        return nullptr;
    }
    CFSetRef set = copy_devices();
    if (set != nullptr) {
        const CFIndex count = CFSetGetCount(set);
        auto** devices =
            static_cast<const void**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(void*)));
        if (devices != nullptr) {
            CFSetGetValues(set, devices);
            for (CFIndex i = 0; i < count && dev->device_handle == nullptr; ++i) {
                auto device = static_cast<IOHIDDeviceRef>(const_cast<void*>(devices[i]));
                char candidate[kPathBytes];
                make_path(device, candidate, sizeof candidate);
                if (std::strcmp(candidate, path) == 0 &&
                    IOHIDDeviceOpen(device, kIOHIDOptionsTypeNone) == kIOReturnSuccess) {
                    dev->device_handle =
                        static_cast<IOHIDDeviceRef>(const_cast<void*>(CFRetain(device)));
                }
            }
            std::free(devices);
        }
        CFRelease(set);
    }
    if (dev->device_handle == nullptr) {
        free_hid_device(dev);
        return nullptr;
    }

    dev->max_input_report_len =
        get_int_property(dev->device_handle, CFSTR(kIOHIDMaxInputReportSizeKey));
    dev->input_report_buf = static_cast<uint8_t*>(
        std::calloc(static_cast<size_t>(std::max<CFIndex>(dev->max_input_report_len, 1)), 1));
    char mode[32];
    std::snprintf(mode, sizeof mode, "HIDAPI_%p", static_cast<void*>(dev->device_handle));
    dev->run_loop_mode =
        CFStringCreateWithCString(kCFAllocatorDefault, mode, kCFStringEncodingASCII);
    if (dev->input_report_buf == nullptr || dev->run_loop_mode == nullptr) {
        IOHIDDeviceClose(dev->device_handle, kIOHIDOptionsTypeNone);
        free_hid_device(dev);
        return nullptr;
    }
    IOHIDDeviceRegisterInputReportCallback(dev->device_handle, dev->input_report_buf,
                                           dev->max_input_report_len, hid_report_callback, dev);
    if (pthread_create(&dev->thread, nullptr, read_thread, dev) != 0) {
        IOHIDDeviceRegisterInputReportCallback(dev->device_handle, dev->input_report_buf,
                                               dev->max_input_report_len, nullptr, dev);
        IOHIDDeviceClose(dev->device_handle, kIOHIDOptionsTypeNone);
        free_hid_device(dev);
        return nullptr;
    }
    dev->barrier.arrive_and_wait();
    return dev;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    // Looked at before anything else, so that a write after shutdown touches nothing.
    if (_gp_isAppDestoryMac.load() != 0 || dev == nullptr) {
        return -1;
    }
    DeviceUse use(dev);
    if (!use.admitted() || !_gp_hidWriteMutex.acquire(true)) {
        return -1;
    }
    int result = -1;
    if (_gp_isAppDestoryMac.load() == 0 && dev->disconnected == 0) {
        result = set_report(dev, kIOHIDReportTypeOutput, data, length);
    }
    _gp_hidWriteMutex.release();
    return result;
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds) {
    if (dev == nullptr || (data == nullptr && length > 0)) {
        return -1;
    }
    pthread_mutex_lock(&dev->mutex);
    int bytes = -1;
    if (dev->input_reports != nullptr) {
        bytes = return_data(dev, data, length);
    } else if (dev->disconnected != 0 || dev->shutdown_thread != 0) {
        bytes = -1;
    } else if (milliseconds == -1) {
        bytes = wait_for_report(dev, std::nullopt) == ReportWait::Queued
                    ? return_data(dev, data, length)
                    : -1;
    } else if (milliseconds <= 0) {
        bytes = 0;
    } else {
        const ReportWait waited =
            wait_for_report(dev, zd_Util_GetWaitDeadline(int64_t{milliseconds} * 1000));
        bytes = waited == ReportWait::Queued     ? return_data(dev, data, length)
                : waited == ReportWait::TimedOut ? 0
                                                 : -1;
    }
    pthread_mutex_unlock(&dev->mutex);
    return bytes;
}

int hid_read(hid_device* dev, unsigned char* data, size_t length) {
    if (dev == nullptr) {
        return -1;
    }
    return hid_read_timeout(dev, data, length, dev->blocking ? -1 : 0);
}

int hid_set_nonblocking(hid_device* dev, int nonblock) {
    if (dev == nullptr) {
        return -1;
    }
    dev->blocking = !nonblock;
    return 0;
}

int hid_send_feature_report(hid_device* dev, const unsigned char* data, size_t length) {
    if (dev == nullptr) {
        return -1;
    }
    DeviceUse use(dev);
    if (!use.admitted() || dev->disconnected != 0) {
        return -1;
    }
    return set_report(dev, kIOHIDReportTypeFeature, data, length);
}

int hid_get_feature_report(hid_device* dev, unsigned char* data, size_t length) {
    if (dev == nullptr || data == nullptr || length == 0) {
        return -1;
    }
    DeviceUse use(dev);
    if (!use.admitted() || dev->disconnected != 0) {
        return -1;
    }
    CFIndex reportLength = static_cast<CFIndex>(length);
    const IOReturn result = IOHIDDeviceGetReport(dev->device_handle, kIOHIDReportTypeFeature,
                                                 data[0], data, &reportLength);
    return result == kIOReturnSuccess ? static_cast<int>(reportLength) : -1;
}

}  // extern "C"

namespace {

// The getters' rule: the number of characters written including the terminator when there is
// room for it; 0 when the device has no such string.
int get_string(hid_device* dev, CFStringRef key, wchar_t* string, size_t maxlen) {
    if (dev == nullptr || string == nullptr || maxlen == 0) {
        return 0;
    }
    const long copied = copy_wide_property(dev->device_handle, key, string, maxlen);
    if (copied < 0) {
        string[0] = L'\0';
        return 0;
    }
    return static_cast<int>(static_cast<size_t>(copied) < maxlen ? copied + 1 : copied);
}

}  // namespace

extern "C" {

int hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return get_string(dev, CFSTR(kIOHIDManufacturerKey), string, maxlen);
}

int hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return get_string(dev, CFSTR(kIOHIDProductKey), string, maxlen);
}

int hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return get_string(dev, CFSTR(kIOHIDSerialNumberKey), string, maxlen);
}

int hid_get_indexed_string(hid_device*, int, wchar_t*, size_t) {
    return 0;
}

const wchar_t* hid_error(hid_device*) {
    return nullptr;
}

void hid_close(hid_device* dev) {
    if (dev == nullptr) {
        return;
    }
    // Writers and feature calls already inside finish first (new ones are turned away), so
    // nothing they use is freed under them.
    {
        std::unique_lock lock(dev->users_mutex);
        dev->closing = true;
        dev->users_left.wait(lock, [&] { return dev->users == 0; });
    }
    if (dev->disconnected == 0) {
        IOHIDDeviceRegisterInputReportCallback(dev->device_handle, dev->input_report_buf,
                                               dev->max_input_report_len, nullptr, dev);
        IOHIDDeviceUnscheduleFromRunLoop(dev->device_handle, dev->run_loop, dev->run_loop_mode);
        IOHIDDeviceScheduleWithRunLoop(dev->device_handle, CFRunLoopGetMain(),
                                       kCFRunLoopDefaultMode);
    }
    dev->shutdown_thread = 1;
    CFRunLoopSourceSignal(dev->source);
    CFRunLoopWakeUp(dev->run_loop);
    dev->shutdown_barrier.arrive_and_wait();
    pthread_join(dev->thread, nullptr);
    if (dev->disconnected == 0) {
        IOHIDDeviceClose(dev->device_handle, kIOHIDOptionsTypeNone);
    }
    free_hid_device(dev);
}

int hid_preinit(void) {
    // The write lock is initialised statically, so it exists before any thread can write.
    return hid_init();
}

int hid_waitDestroy(void) {
    // Async-signal-safe: one lock-free store, no lock. Writes look at the switch before and
    // after they take the write lock.
    _gp_isAppDestoryMac.store(1);
    return 0;
}

}  // extern "C"
