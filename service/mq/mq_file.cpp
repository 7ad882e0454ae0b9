// Creation and checking of the queue file's header, shared by both platforms.
#include <cerrno>

#include "mq/mq_internal.h"
#include "util/zd_util.h"

namespace {

using Header = tZd_mq_Layout::Header;
using Slot = tZd_mq_Layout::Slot;

constexpr int64_t kCountLimit = INT32_MAX;
constexpr int64_t kOpenRetryUs = 1000000;

}  // namespace

int zd_mq_CheckNewAttributes(const tZd_mq_Attr* attr, int64_t* maxmsg, int64_t* msgsize,
                             uint64_t* fileSize) {
    *maxmsg = attr != nullptr ? attr->mq_maxmsg : ZD_MQ_DEFAULT_MAXMSG;
    *msgsize = attr != nullptr ? attr->mq_msgsize : ZD_MQ_DEFAULT_MSGSIZE;
    // Both counts are bounded before the size is computed, because the 64-bit product is only sure
    // to fit within these limits. On this failure fileSize stays unset.
    if (*maxmsg < 1 || *msgsize < 1 || *maxmsg > kCountLimit || *msgsize > kCountLimit) {
        return EINVAL;
    }
    *fileSize = zd_mq_FileSize<tZd_mq_Layout>(*maxmsg, *msgsize);
    return *fileSize <= tZd_mq_Layout::kFileSizeLimit ? 0 : EINVAL;
}

void zd_mq_FormatHeader(Header* header, int64_t maxmsg, int64_t msgsize) {
    const uint64_t slotSize = zd_mq_SlotSize<tZd_mq_Layout>(msgsize);
    header->mq_flags = 0;
    header->mq_msgsize = msgsize;
    header->mq_curmsgs = 0;
    header->head = 0;
    header->nwait = 0;
    header->pid = 0;
    header->free = sizeof(Header);
    char* const base = reinterpret_cast<char*>(header);
    // Each slot links to the one behind it and the last holds 0. With the Windows layout, two
    // slots for 10-byte messages take 24 bytes each: they start at 52 and 76, the first links to
    // 76, and the file is 100 bytes long.
    for (int64_t index = 0; index < maxmsg; ++index) {
        const uint64_t offset = sizeof(Header) + index * slotSize;
        Slot* slot = reinterpret_cast<Slot*>(base + offset);
        slot->next = index + 1 < maxmsg ? offset + slotSize : 0;
    }
    // The release order keeps the writes above from becoming visible after this one to a reader
    // that loads the field with acquire order.
    __atomic_store_n(&header->mq_maxmsg, maxmsg, __ATOMIC_RELEASE);
}

bool zd_mq_IsConsistent(const Header* header, uint64_t size) {
    // The size is tested first, since a shorter mapping would not hold the fields read next.
    if (size < sizeof(Header)) {
        return false;
    }
    const int64_t maxmsg = header->mq_maxmsg;
    const int64_t msgsize = header->mq_msgsize;
    if (maxmsg < 1 || msgsize < 1 || maxmsg > kCountLimit || msgsize > kCountLimit ||
        zd_mq_FileSize<tZd_mq_Layout>(maxmsg, msgsize) != size) {
        return false;
    }
    const uint64_t slotSize = zd_mq_SlotSize<tZd_mq_Layout>(msgsize);
    // The size matches a whole number of slots, so an offset on a slot boundary below it has a
    // complete slot behind it. Links inside the slots are not followed here.
    auto namesSlotOrNone = [&](int64_t offset) {
        return offset == 0 ||
               (offset >= static_cast<int64_t>(sizeof(Header)) &&
                static_cast<uint64_t>(offset) < size && (offset - sizeof(Header)) % slotSize == 0);
    };
    return header->mq_curmsgs >= 0 && header->mq_curmsgs <= maxmsg &&
           namesSlotOrNone(header->head) && namesSlotOrNone(header->free);
}

tZd_mq_FileState zd_mq_AwaitInitialised(const char* path) {
    for (int tries = 0; tries < ZD_MQ_OPEN_TRIES; ++tries) {
        // The path is looked up afresh in each round, so a file deleted during the wait is
        // noticed.
        const tZd_mq_FileState state = zd_mq_PlatformFileState(path);
        if (state != ZD_MQ_FILE_INITIALISING) {
            return state;
        }
        zd_Util_SleepUs(kOpenRetryUs);
    }
    return ZD_MQ_FILE_INITIALISING;
}

tZd_mq_Info* zd_mq_Descriptor(zd_mqd_t mqd) {
    // The two invalid values are ruled out before magic is read, as neither points to a
    // descriptor.
    if (mqd == nullptr || mqd == ZD_MQD_INVALID || mqd->magic != MQI_MAGIC) {
        return nullptr;
    }
    return mqd;
}
