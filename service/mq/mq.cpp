// The queue operations shared by both platforms. Every change of the header and the slots
// happens under the queue lock; one condition serves the wait for a message and the wait for
// room.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>

#include "mq/mq_internal.h"

namespace {

using Header = tZd_mq_Layout::Header;
using Slot = tZd_mq_Layout::Slot;

// The slot at `offset`, or null when the offset names no slot of the file (a damaged file).
Slot* slotAt(const tZd_mq_Info* info, int64_t offset) {
    const uint64_t slotSize = zd_mq_SlotSize<tZd_mq_Layout>(info->header->mq_msgsize);
    if (offset < static_cast<int64_t>(sizeof(Header)) ||
        static_cast<uint64_t>(offset) + slotSize > info->size ||
        (offset - sizeof(Header)) % slotSize != 0) {
        return nullptr;
    }
    return reinterpret_cast<Slot*>(reinterpret_cast<char*>(info->header) + offset);
}

unsigned char* messageOf(Slot* slot) {
    return reinterpret_cast<unsigned char*>(slot + 1);
}

int fail(int error) {
    errno = error;
    return -1;
}

// Holds the queue lock for its scope.
class QueueLock {
  public:
    explicit QueueLock(tZd_mq_Info* info) : info_(info), result_(pthread_mutex_lock(info->lock)) {}
    ~QueueLock() {
        if (result_ == 0) {
            pthread_mutex_unlock(info_->lock);
        }
    }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;
    int result() const { return result_; }

  private:
    tZd_mq_Info* info_;
    int result_;
};

// Whether the header, which any process with the file can change, still describes a consistent
// queue: checked under the lock before any arithmetic on its fields. A damaged one is reported,
// and the process goes on.
bool headerIntact(const tZd_mq_Info* info, const char* operation) {
    if (zd_mq_IsConsistent(info->header, info->size)) {
        return true;
    }
    std::fprintf(stderr, "%s: damaged queue header\n", operation);
    return false;
}

void fillAttributes(const tZd_mq_Info* info, tZd_mq_Attr* out) {
    out->mq_flags = info->flags;
    out->mq_maxmsg = static_cast<long>(info->header->mq_maxmsg);
    out->mq_msgsize = static_cast<long>(info->header->mq_msgsize);
    out->mq_curmsgs = static_cast<long>(info->header->mq_curmsgs);
}

// Creates the file or opens the existing one, as `oflag` asks. A file that is still being made
// is waited for; one deleted in between is made again when creating is allowed.
int openOrCreate(const char* path, int oflag, unsigned int mode, const tZd_mq_Attr* attr,
                 tZd_mq_Info* info) {
    for (;;) {
        if (oflag & O_CREAT) {
            if (zd_mq_PlatformCreate(path, mode, attr, info) == 0) {
                return 0;
            }
            if (errno != EEXIST || (oflag & O_EXCL)) {
                return -1;
            }
        }
        const tZd_mq_FileState state = zd_mq_AwaitInitialised(path);
        if (state == ZD_MQ_FILE_INITIALISING) {
            return fail(ETIMEDOUT);
        }
        if (state == ZD_MQ_FILE_GONE) {
            if (oflag & O_CREAT) {
                continue;
            }
            return fail(ENOENT);
        }
        if (zd_mq_PlatformOpenExisting(path, info) == 0) {
            return 0;
        }
        if (errno != ENOENT || !(oflag & O_CREAT)) {
            return -1;
        }
    }
}

}  // namespace

extern "C" zd_mqd_t zd_mq_open(const char* path, int oflag, unsigned int mode,
                               const tZd_mq_Attr* attr) {
    if (path == nullptr || path[0] == '\0') {
        errno = EINVAL;
        return ZD_MQD_INVALID;
    }
    tZd_mq_Info* info = new (std::nothrow) tZd_mq_Info{};
    if (info == nullptr) {
        errno = ENOMEM;
        return ZD_MQD_INVALID;
    }
    if (openOrCreate(path, oflag, mode, attr, info) != 0) {
        const int error = errno;
        delete info;
        errno = error;
        return ZD_MQD_INVALID;
    }
    info->magic = MQI_MAGIC;
    info->flags = oflag & ZD_MQ_O_NONBLOCK;
    return info;
}

extern "C" int zd_mq_close(zd_mqd_t mqd) {
    std::printf("zd_mq_close() in yb_mq.c -> ");
    tZd_mq_Info* info = zd_mq_Descriptor(mqd);
    if (info == nullptr) {
        std::printf("zd_mq_close() if (mqinfo->yb_mqi_magic != MQI_MAGIC)  in yb_mq.c -> ");
        return fail(EBADF);
    }
    {
        // No operation of this process may be in the middle of the header.
        QueueLock lock(info);
    }
    info->magic = 0;
    zd_mq_PlatformRelease(info);
    delete info;
    return 0;
}

extern "C" int zd_mq_getattr(zd_mqd_t mqd, tZd_mq_Attr* out) {
    tZd_mq_Info* info = zd_mq_Descriptor(mqd);
    if (info == nullptr) {
        return fail(EBADF);
    }
    if (out == nullptr) {
        return fail(EINVAL);
    }
    QueueLock lock(info);
    if (lock.result() != 0) {
        return fail(lock.result());
    }
    fillAttributes(info, out);
    return 0;
}

extern "C" int zd_mq_setattr(zd_mqd_t mqd, const tZd_mq_Attr* newAttr, tZd_mq_Attr* oldAttr) {
    tZd_mq_Info* info = zd_mq_Descriptor(mqd);
    if (info == nullptr) {
        return fail(EBADF);
    }
    if (newAttr == nullptr) {
        return fail(EINVAL);
    }
    QueueLock lock(info);
    if (lock.result() != 0) {
        return fail(lock.result());
    }
    if (oldAttr != nullptr) {
        fillAttributes(info, oldAttr);
    }
    info->flags = newAttr->mq_flags & ZD_MQ_O_NONBLOCK;
    return 0;
}

extern "C" int zd_mq_send(zd_mqd_t mqd, const void* msg, size_t len, unsigned int prio) {
    tZd_mq_Info* info = zd_mq_Descriptor(mqd);
    if (info == nullptr) {
        return fail(EBADF);
    }
    QueueLock lock(info);
    if (lock.result() != 0) {
        return fail(lock.result());
    }
    if (!headerIntact(info, "mq_send")) {
        return fail(EBADMSG);
    }
    Header* header = info->header;
    if (len > static_cast<uint64_t>(header->mq_msgsize)) {
        return fail(EMSGSIZE);
    }
    if (len > 0 && msg == nullptr) {
        return fail(EINVAL);
    }
    // A registration is one-shot: the first message into an empty queue removes it.
    if (header->mq_curmsgs == 0 && header->pid != 0 && header->nwait == 0) {
        header->pid = 0;
    }
    while (header->mq_curmsgs >= header->mq_maxmsg) {
        if (info->flags & ZD_MQ_O_NONBLOCK) {
            return fail(EAGAIN);
        }
        pthread_cond_wait(info->wait, info->lock);
        if (!headerIntact(info, "mq_send")) {
            return fail(EBADMSG);
        }
    }
    const int64_t slotOffset = header->free;
    Slot* slot = slotAt(info, slotOffset);
    if (slot == nullptr) {
        // Damaged queue: reported, and the process goes on.
        std::fprintf(stderr, "mq_send: curmsgs = %ld; free = 0",
                     static_cast<long>(header->mq_curmsgs));
        return fail(EBADMSG);
    }
    header->free = slot->next;
    slot->priority = prio;
    slot->length = static_cast<int32_t>(len);
    if (len > 0) {
        std::memcpy(messageOf(slot), msg, len);
    }
    // In front of the first message of lower priority: higher priorities first, equal ones in
    // order of arrival. The walk is bounded, so a damaged list cannot hold it forever.
    auto* link = &header->head;
    for (int64_t steps = 0; *link != 0 && steps < header->mq_maxmsg; ++steps) {
        Slot* queued = slotAt(info, *link);
        if (queued == nullptr || prio > queued->priority) {
            break;
        }
        link = &queued->next;
    }
    slot->next = *link;
    *link = slotOffset;
    // Every waiter wakes and checks its own condition: with several receivers (or senders)
    // waiting, waking only one could leave a message (or free slot) unclaimed.
    if (header->mq_curmsgs == 0) {
        pthread_cond_broadcast(info->wait);
    }
    header->mq_curmsgs++;
    return 0;
}

extern "C" long zd_mq_receive(zd_mqd_t mqd, void* buf, size_t bufLen, unsigned int* prio) {
    tZd_mq_Info* info = zd_mq_Descriptor(mqd);
    if (info == nullptr) {
        return fail(EBADF);
    }
    QueueLock lock(info);
    if (lock.result() != 0) {
        return fail(lock.result());
    }
    if (!headerIntact(info, "mq_receive")) {
        return fail(EBADMSG);
    }
    Header* header = info->header;
    if (bufLen < static_cast<uint64_t>(header->mq_msgsize)) {
        return fail(EMSGSIZE);
    }
    if (buf == nullptr) {
        return fail(EINVAL);
    }
    while (header->mq_curmsgs == 0) {
        if (info->flags & ZD_MQ_O_NONBLOCK) {
            return fail(EAGAIN);
        }
        header->nwait++;
        pthread_cond_wait(info->wait, info->lock);
        header->nwait--;
        if (!headerIntact(info, "mq_receive")) {
            return fail(EBADMSG);
        }
    }
    const int64_t slotOffset = header->head;
    Slot* slot = slotAt(info, slotOffset);
    if (slot == nullptr || slot->length < 0 || slot->length > header->mq_msgsize) {
        // Damaged queue: reported, and the process goes on.
        std::fprintf(stderr, "mq_receive: curmsgs = %ld; head = 0",
                     static_cast<long>(header->mq_curmsgs));
        return fail(EBADMSG);
    }
    header->head = slot->next;
    const long length = slot->length;
    std::memcpy(buf, messageOf(slot), static_cast<size_t>(length));
    if (prio != nullptr) {
        *prio = slot->priority;
    }
    slot->next = header->free;
    header->free = slotOffset;
    if (header->mq_curmsgs == header->mq_maxmsg) {
        pthread_cond_broadcast(info->wait);
    }
    header->mq_curmsgs--;
    return length;
}
