// Windows: the queue file is mapped through a file mapping. The POSIX-threads layer of Windows
// keeps a mutex and a condition as pointers into the process's own memory, so they cannot live
// in the file: they live in this process (LockRegistry below), and the file records only which
// process created the queue and the id of its lock there. A process that did not create the
// queue refuses it (EBUSY) instead of following anything it reads from the file.
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <unistd.h>
#include <windows.h>

#include "mq/mq_internal.h"
#include "util/zd_util.h"

namespace {

using Header = tZd_mq_HeaderWin;

// A queue's lock and condition, shared by every descriptor of the queue in this process.
struct QueueLocks {
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    bool ready = false;
    ~QueueLocks() {
        if (ready) {
            zd_Util_ThreadLockCondDestroy(&cond);
            zd_Util_ThreadLockDestroy(&mutex);
        }
    }
};

// The locks of this process's queues by id. An entry lives while a descriptor uses it.
class LockRegistry {
  public:
    // New locks under a fresh id; null when they cannot be made.
    std::shared_ptr<QueueLocks> create(uint32_t* id) {
        std::lock_guard guard(mutex_);
        *id = ++lastId_;
        return makeLocked(*id);
    }
    // The locks with `id`, made afresh when no descriptor of this process holds them any more.
    std::shared_ptr<QueueLocks> find(uint32_t id) {
        std::lock_guard guard(mutex_);
        if (auto locks = entries_[id].lock()) {
            return locks;
        }
        return makeLocked(id);
    }

  private:
    std::shared_ptr<QueueLocks> makeLocked(uint32_t id) {
        auto locks = std::make_shared<QueueLocks>();
        if (zd_Util_ThreadLockInitialize(&locks->mutex) != 0) {
            return nullptr;
        }
        if (zd_Util_ThreadLockCondInitialize(&locks->cond) != 0) {
            zd_Util_ThreadLockDestroy(&locks->mutex);
            return nullptr;
        }
        locks->ready = true;
        entries_[id] = locks;
        return locks;
    }

    std::mutex mutex_;
    uint32_t lastId_ = 0;
    std::map<uint32_t, std::weak_ptr<QueueLocks>> entries_;
};

LockRegistry& lockRegistry() {
    static LockRegistry* registry = new LockRegistry;  // outlives every static destructor
    return *registry;
}

int fail(int error) {
    errno = error;
    return -1;
}

int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_NOT_ENOUGH_MEMORY:
            return ENOMEM;
        case ERROR_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

int failWithLastError() {
    return fail(errnoOf(GetLastError()));
}

}  // namespace

struct tZd_mq_PlatformTag {
    HANDLE mapping;
    std::shared_ptr<QueueLocks> locks;
};

namespace {

HANDLE openFile(const char* path, DWORD disposition) {
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Maps `size` bytes of `file` (closed here; the mapping keeps it open) and fills `info`.
int mapFile(HANDLE file, uint64_t size, std::shared_ptr<QueueLocks> locks, tZd_mq_Info* info) {
    HANDLE mapping =
        CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), nullptr);
    const DWORD mappingError = GetLastError();
    CloseHandle(file);
    if (mapping == nullptr) {
        return fail(errnoOf(mappingError));
    }
    void* base = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (base == nullptr) {
        const int error = errnoOf(GetLastError());
        CloseHandle(mapping);
        return fail(error);
    }
    auto* platform = new (std::nothrow) tZd_mq_PlatformTag{mapping, std::move(locks)};
    if (platform == nullptr) {
        UnmapViewOfFile(base);
        CloseHandle(mapping);
        return fail(ENOMEM);
    }
    info->header = static_cast<Header*>(base);
    info->size = size;
    info->platform = platform;
    info->lock = platform->locks ? &platform->locks->mutex : nullptr;
    info->wait = platform->locks ? &platform->locks->cond : nullptr;
    return 0;
}

int createQueue(const char* path, HANDLE file, const tZd_mq_Attr* attr, tZd_mq_Info* info) {
    int64_t maxmsg = 0;
    int64_t msgsize = 0;
    uint64_t size = 0;
    const int error = zd_mq_CheckNewAttributes(attr, &maxmsg, &msgsize, &size);
    uint32_t id = 0;
    auto locks = error == 0 ? lockRegistry().create(&id) : nullptr;
    if (locks == nullptr) {
        CloseHandle(file);
        DeleteFileA(path);
        return fail(error != 0 ? error : ENOMEM);
    }
    // The mapping's size makes the file that long, filled with zeros.
    if (mapFile(file, size, std::move(locks), info) != 0) {
        const int mapError = errno;
        DeleteFileA(path);
        return fail(mapError);
    }
    Header* header = static_cast<Header*>(info->header);
    header->lock = static_cast<uint32_t>(getpid());
    header->wait = id;
    zd_mq_FormatHeader(header, maxmsg, msgsize);
    return 0;
}

}  // namespace

int zd_mq_PlatformOpenExisting(const char* path, tZd_mq_Info* info) {
    HANDLE file = openFile(path, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        return failWithLastError();
    }
    DWORD sizeHigh = 0;
    const DWORD sizeLow = GetFileSize(file, &sizeHigh);
    const uint64_t size = (uint64_t{sizeHigh} << 32) | sizeLow;
    if (sizeLow == INVALID_FILE_SIZE || sizeHigh != 0 || size < sizeof(Header)) {
        CloseHandle(file);
        return fail(EINVAL);
    }
    if (mapFile(file, size, nullptr, info) != 0) {
        return -1;
    }
    const Header* header = static_cast<const Header*>(info->header);
    int error = 0;
    if (!zd_mq_IsConsistent(header, size)) {
        error = EINVAL;
    } else if (header->lock != static_cast<uint32_t>(getpid())) {
        error = EBUSY;  // another process's queue: its locks are out of reach
    } else if (!(info->platform->locks = lockRegistry().find(header->wait))) {
        error = ENOMEM;
    }
    if (error != 0) {
        zd_mq_PlatformRelease(info);
        return fail(error);
    }
    info->lock = &info->platform->locks->mutex;
    info->wait = &info->platform->locks->cond;
    return 0;
}

// The creator writes mq_maxmsg last: a file whose header still has 0 there is being made.
tZd_mq_FileState zd_mq_PlatformFileState(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ZD_MQ_FILE_GONE;
    }
    Header header{};
    DWORD read = 0;
    const bool complete = ReadFile(file, &header, sizeof header, &read, nullptr) &&
                          read == sizeof header && header.mq_maxmsg != 0;
    CloseHandle(file);
    return complete ? ZD_MQ_FILE_READY : ZD_MQ_FILE_INITIALISING;
}

int zd_mq_PlatformCreate(const char* path, unsigned int, const tZd_mq_Attr* attr,
                         tZd_mq_Info* info) {
    HANDLE file = openFile(path, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE) {
        return failWithLastError();
    }
    return createQueue(path, file, attr, info);
}

void zd_mq_PlatformRelease(tZd_mq_Info* info) {
    UnmapViewOfFile(info->header);
    CloseHandle(info->platform->mapping);
    delete info->platform;
    info->platform = nullptr;
}

extern "C" int zd_mq_unlink(const char* path) {
    return DeleteFileA(path) ? 0 : failWithLastError();
}

extern "C" int zd_mq_notify(zd_mqd_t mqd, const tZd_mq_SigEvent* notification) {
    std::printf("zd_mq_notify() #else in yb_mq.c -> ");
    return fail(EINVAL);
}
