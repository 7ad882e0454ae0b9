/*
 * Provides Windows file mappings on top of mmap. CreateFileMappingA checks a file handle, settles
 * the size and registers a MappingObject. MapViewOfFile maps a range of it and records the view by
 * base address in one table for the process, which UnmapViewOfFile and FlushViewOfFile search
 * under the table's mutex. Every recorded view shares ownership of its mapping object, so the
 * descriptor and its lock last at least until the last view is unmapped.
 */
#include "kestro_win32/file_mapping.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel_objects.h"
#include "kestro_win32/errors.h"

namespace kestro::win32 {

namespace {

// Views must start at a multiple of 64 KiB, as on Windows. That is also a multiple of the usual
// page sizes, which mmap demands of a file offset.
constexpr uint64_t kAllocationGranularity = 64 * 1024;

// A mapping object. It holds its own descriptor of the file with a shared lock on it, which is
// how DeleteFileA (file_management.cpp) sees that the file is mapped, across processes too.
class MappingObject : public KernelObject {
  public:
    MappingObject(int descriptor, uint64_t size, bool writable)
        : descriptor_(descriptor), size_(size), writable_(writable) {}
    ~MappingObject() override { ::close(descriptor_); }
    // The object owns its descriptor; a copy would close the same number a second time.
    MappingObject(const MappingObject&) = delete;
    MappingObject& operator=(const MappingObject&) = delete;

    int descriptor() const { return descriptor_; }
    uint64_t size() const { return size_; }
    bool writable() const { return writable_; }

  private:
    int descriptor_;
    uint64_t size_;
    bool writable_;
};

struct View {
    // The length that was asked for, not rounded up to whole pages.
    size_t length = 0;
    std::shared_ptr<MappingObject> mapping;  // a view keeps its mapping object alive
};

struct Views {
    std::mutex mutex;
    std::map<uintptr_t, View> byAddress;
};

Views& views() {
    static Views* instance = new Views;  // outlives every static destructor
    return *instance;
}

BOOL failed(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The view that holds `address`, with its base address; none when no view holds it.
std::optional<std::pair<uintptr_t, View>> viewHolding(Views& all, uintptr_t address) {
    // upper_bound finds the first view that starts above the address, so the one before it is the
    // only candidate. With a view at 0x10000 of length 0x2000, 0x11FFF is inside and 0x12000 is
    // not. The caller must hold the mutex; the result is a copy.
    auto it = all.byAddress.upper_bound(address);
    if (it == all.byAddress.begin()) {
        return std::nullopt;
    }
    --it;
    if (address >= it->first + it->second.length) {
        return std::nullopt;
    }
    return *it;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes,
                                     DWORD flProtect, DWORD dwMaximumSizeHigh,
                                     DWORD dwMaximumSizeLow, LPCSTR lpName) {
    if (lpName != nullptr || (flProtect != PAGE_READONLY && flProtect != PAGE_READWRITE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto file = lookup<FileObject>(hFile);
    if (!file) {
        return nullptr;
    }
    const bool writable = flProtect == PAGE_READWRITE;
    // Read access is needed for a writable mapping too, because its views are mapped for reading
    // and writing together.
    if (!file->canRead() || (writable && !file->canWrite())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(file->descriptor(), &status) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const uint64_t requested = (uint64_t{dwMaximumSizeHigh} << 32) | dwMaximumSizeLow;
    const uint64_t fileSize = static_cast<uint64_t>(status.st_size);
    // A requested size of 0 means the whole file, so an empty file has nothing to map and is
    // refused. High part 1 with low part 0 asks for 4 GiB.
    const uint64_t size = requested == 0 ? fileSize : requested;
    if (size == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return nullptr;
    }
    // A mapping larger than the file makes the file grow, which only a writable mapping may do.
    // Touching mapped pages beyond the end of a file would raise SIGBUS.
    if (size > fileSize) {
        if (!writable) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (::ftruncate(file->descriptor(), static_cast<off_t>(size)) != 0) {
            SetLastError(errno == ENOSPC || errno == EFBIG ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    const int descriptor = ::fcntl(file->descriptor(), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The object takes over the descriptor before the lock is tried, so the early return below
    // closes it.
    auto mapping = std::make_shared<MappingObject>(descriptor, size, writable);
    if (::flock(descriptor, LOCK_SH) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return registerObject(std::move(mapping));
}

extern "C" LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                                DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                                SIZE_T dwNumberOfBytesToMap) {
    const auto mapping = lookup<MappingObject>(hFileMappingObject);
    if (!mapping) {
        return nullptr;
    }
    const bool wantsWrite = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    if (wantsWrite && !mapping->writable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const uint64_t offset = (uint64_t{dwFileOffsetHigh} << 32) | dwFileOffsetLow;
    if (offset % kAllocationGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    // The offset is compared first, so the subtraction cannot wrap around. For a mapping of
    // 100,000 bytes and offset 65,536, at most 34,464 bytes can be mapped, and a length of 0 maps
    // exactly those.
    if (offset >= mapping->size() || dwNumberOfBytesToMap > mapping->size() - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const size_t length = dwNumberOfBytesToMap == 0 ? static_cast<size_t>(mapping->size() - offset)
                                                    : dwNumberOfBytesToMap;
    const int protection = wantsWrite ? PROT_READ | PROT_WRITE : PROT_READ;
    // MAP_SHARED makes writes reach the file and the other views of it.
    void* address = ::mmap(nullptr, length, protection, MAP_SHARED, mapping->descriptor(),
                           static_cast<off_t>(offset));
    if (address == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Views& all = views();
    std::lock_guard lock(all.mutex);
    all.byAddress[reinterpret_cast<uintptr_t>(address)] = View{length, mapping};
    SetLastError(ERROR_SUCCESS);
    return address;
}

extern "C" BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
    std::shared_ptr<MappingObject> released;  // dropped after the lock
    Views& all = views();
    // The lock covers both munmap and the erase. Another thread may be given the same address as
    // soon as it is unmapped, and its new entry must not be added before the old one is gone.
    std::lock_guard lock(all.mutex);
    // Only the exact base address is accepted here, whereas FlushViewOfFile takes any address
    // inside a view.
    auto it = all.byAddress.find(reinterpret_cast<uintptr_t>(lpBaseAddress));
    if (it == all.byAddress.end()) {
        return failed(ERROR_INVALID_ADDRESS);
    }
    ::munmap(const_cast<void*>(lpBaseAddress), it->second.length);
    released = std::move(it->second.mapping);
    all.byAddress.erase(it);
    return TRUE;
}

extern "C" BOOL FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush) {
    Views& all = views();
    std::lock_guard lock(all.mutex);
    const uintptr_t address = reinterpret_cast<uintptr_t>(lpBaseAddress);
    const auto view = viewHolding(all, address);
    if (!view) {
        return failed(ERROR_INVALID_ADDRESS);
    }
    const uintptr_t end = view->first + view->second.length;
    // A count of 0, or one that runs past the view, flushes to the view's end. Comparing with the
    // remaining length avoids an overflow in the addition.
    const uintptr_t last = dwNumberOfBytesToFlush == 0 || dwNumberOfBytesToFlush > end - address
                               ? end
                               : address + dwNumberOfBytesToFlush;
    const uintptr_t pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    // msync needs an address on a page boundary, so the start is moved down. With base 0x10000,
    // address 0x11234 and 4 KiB pages, it becomes 0x11000.
    const uintptr_t first = address - (address - view->first) % pageSize;
    if (::msync(reinterpret_cast<void*>(first), last - first, MS_SYNC) != 0) {
        return failed(ERROR_ACCESS_DENIED);
    }
    return TRUE;
}
