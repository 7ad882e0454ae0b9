// macOS: the queue file is mapped with mmap; its lock and condition are process-shared and
// live in the file. "/tmp/" is shared by every user, so queue files are owner-only, are never
// reached through a link and must belong to this user.
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mq/mq_internal.h"

namespace {

using Header = tZd_mq_HeaderMac;

// The mutex and the condition are built in place inside byte fields of the mapped header, so a
// field smaller than the platform type would let their initialisation overwrite the fields beside
// it.
static_assert(sizeof(pthread_mutex_t) <= sizeof(Header::lock));
static_assert(sizeof(pthread_cond_t) <= sizeof(Header::wait));

// Owner-execute marks a file whose creator is still initialising it.
constexpr mode_t kInitialisingMark = S_IXUSR;
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;

pthread_mutex_t* lockOf(Header* header) {
    return reinterpret_cast<pthread_mutex_t*>(header->lock);
}
pthread_cond_t* waitOf(Header* header) {
    return reinterpret_cast<pthread_cond_t*>(header->wait);
}

int fail(int error) {
    errno = error;
    return -1;
}

// Returns an error number and leaves errno alone. On failure neither object stays initialised, so
// the caller only has to unmap the file.
int initialiseSharedLocks(Header* header) {
    pthread_mutexattr_t mutexAttributes;
    if (pthread_mutexattr_init(&mutexAttributes) != 0) {
        return ENOMEM;
    }
    // Without this attribute only threads of the creating process could use the mutex; the
    // condition needs its own attribute for the same reason.
    pthread_mutexattr_setpshared(&mutexAttributes, PTHREAD_PROCESS_SHARED);
    int result = pthread_mutex_init(lockOf(header), &mutexAttributes);
    pthread_mutexattr_destroy(&mutexAttributes);
    if (result != 0) {
        return result;
    }
    pthread_condattr_t condAttributes;
    if (pthread_condattr_init(&condAttributes) != 0) {
        pthread_mutex_destroy(lockOf(header));
        return ENOMEM;
    }
    pthread_condattr_setpshared(&condAttributes, PTHREAD_PROCESS_SHARED);
    result = pthread_cond_init(waitOf(header), &condAttributes);
    pthread_condattr_destroy(&condAttributes);
    if (result != 0) {
        pthread_mutex_destroy(lockOf(header));
    }
    return result;
}

// The lock and wait pointers lead into the mapping itself, so they are valid only until
// zd_mq_PlatformRelease unmaps it.
void describe(tZd_mq_Info* info, void* base, uint64_t size) {
    Header* header = static_cast<Header*>(base);
    info->header = header;
    info->size = size;
    info->lock = lockOf(header);
    info->wait = waitOf(header);
    info->platform = nullptr;
}

// Makes the new file `descriptor` a queue; on failure the caller deletes it.
int initialiseNewFile(int descriptor, unsigned int mode, const tZd_mq_Attr* attr,
                      tZd_mq_Info* info) {
    int64_t maxmsg = 0;
    int64_t msgsize = 0;
    uint64_t size = 0;
    int error = zd_mq_CheckNewAttributes(attr, &maxmsg, &msgsize, &size);
    if (error != 0) {
        return fail(error);
    }
    const char zero = 0;
    // Writing one byte at the last offset stretches the empty file to its full length: a size of
    // 1000 writes at offset 999 and the gap reads as zeros. Touching mapped pages beyond the end
    // of the file would raise a bus error.
    if (pwrite(descriptor, &zero, 1, static_cast<off_t>(size - 1)) != 1) {
        return -1;
    }
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (base == MAP_FAILED) {
        return -1;
    }
    Header* header = static_cast<Header*>(base);
    zd_mq_FormatHeader(header, maxmsg, msgsize);
    error = initialiseSharedLocks(header);
    // This publishes the queue, so it must come after the header and the locks are ready: dropping
    // the owner-execute bit turns the state from initialising to ready. A mode of 0666, for
    // example, creates the file as 0700 and ends here as 0600.
    if (error == 0 && fchmod(descriptor, mode & kOwnerReadWrite) != 0) {
        error = errno;
        pthread_cond_destroy(waitOf(header));
        pthread_mutex_destroy(lockOf(header));
    }
    if (error != 0) {
        munmap(base, size);
        return fail(error);
    }
    describe(info, base, size);
    return 0;
}

}  // namespace

int zd_mq_PlatformOpenExisting(const char* path, tZd_mq_Info* info) {
    const int descriptor = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    int error = 0;
    // The checks use the descriptor and not the path, so they apply to the very file that is
    // mapped below even if the name is replaced meanwhile. The size check also ensures that a
    // whole header can be read before zd_mq_IsConsistent looks at it.
    if (fstat(descriptor, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        error = EACCES;
    } else if (static_cast<uint64_t>(status.st_size) < sizeof(Header)) {
        error = EINVAL;
    }
    if (error != 0) {
        close(descriptor);
        return fail(error);
    }
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    // The mapping stays valid after its descriptor is closed.
    close(descriptor);
    if (base == MAP_FAILED) {
        return -1;
    }
    if (!zd_mq_IsConsistent(static_cast<Header*>(base), size)) {
        munmap(base, size);
        return fail(EINVAL);
    }
    describe(info, base, size);
    return 0;
}

int zd_mq_PlatformCreate(const char* path, unsigned int mode, const tZd_mq_Attr* attr,
                         tZd_mq_Info* info) {
    // O_EXCL lets just one caller become the creator, and the mark is part of the creation mode,
    // so there is no moment at which the new file exists without it.
    const int descriptor = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                (mode & kOwnerReadWrite) | kInitialisingMark);
    if (descriptor < 0) {
        return -1;
    }
    const int result = initialiseNewFile(descriptor, mode, attr, info);
    // Saved because close and unlink may overwrite the errno that explains the failure.
    const int error = errno;
    close(descriptor);
    if (result != 0) {
        unlink(path);
        errno = error;
    }
    return result;
}

// The mark is set while the creator initialises the file. Only a regular file can be a queue
// being made: anything else (a link's mode has every bit set) is left for the open to refuse
// at once.
tZd_mq_FileState zd_mq_PlatformFileState(const char* path) {
    struct stat status {};
    // lstat looks at a link itself and not at its target. Every failure counts as a missing file,
    // whatever its errno.
    if (lstat(path, &status) != 0) {
        return ZD_MQ_FILE_GONE;
    }
    return S_ISREG(status.st_mode) && (status.st_mode & kInitialisingMark) != 0
               ? ZD_MQ_FILE_INITIALISING
               : ZD_MQ_FILE_READY;
}

// Only this mapping goes. The mutex and condition are not destroyed, since other processes may
// still be using them in the file.
void zd_mq_PlatformRelease(tZd_mq_Info* info) {
    munmap(info->header, info->size);
}

extern "C" int zd_mq_unlink(const char* path) {
    // Processes that have the file mapped keep their queue; only the name disappears, so a new
    // queue can be created under it.
    return unlink(path);
}

extern "C" int zd_mq_notify(zd_mqd_t mqd, const tZd_mq_SigEvent* notification) {
    tZd_mq_Info* info = zd_mq_Descriptor(mqd);
    if (info == nullptr) {
        return fail(EBADF);
    }
    Header* header = info->header;
    const int lockResult = pthread_mutex_lock(info->lock);
    if (lockResult != 0) {
        std::printf(
            "zd_mq_notify() if ( (n = pthread_mutex_lock(&mqhdr->yb_mqh_lock)) != 0)      in "
            "yb_mq.c -> ");
        return fail(lockResult);
    }
    const pid_t self = getpid();
    int result = 0;
    if (notification != nullptr) {
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it
        // does but may not be signalled. A registration left by a dead process is therefore
        // replaced, while a live one other than the caller gives EBUSY. A process may replace its
        // own registration.
        const pid_t registered = header->pid;
        const bool registeredIsAlive =
            registered != 0 && (kill(registered, 0) == 0 || errno == EPERM);
        if (registered != 0 && registered != self && registeredIsAlive) {
            std::printf("zd_mq_notify() err in yb_mq.c -> ");
            result = fail(EBUSY);
        } else {
            header->pid = self;
            header->event.notify = notification->sigev_notify;
            header->event.signo = notification->sigev_signo;
            header->event.value = notification->sigev_value;
        }
    } else if (header->pid == self) {
        header->pid = 0;
    }
    // Reached on the EBUSY path too; the unlock reports errors by its return value, so the errno
    // set above survives. Unregistering when another process holds the registration changes
    // nothing and still returns 0.
    pthread_mutex_unlock(info->lock);
    return result;
}
