// The queue file, byte for byte. Offsets count from the start of the file; 0 means none. The
// file holds no pointers: links between slots are offsets, and the lock and condition fields
// hold what each platform needs to find its synchronisation objects (see mq_win.cpp and
// mq_mac.cpp), so a file written by another process never makes this one follow an address.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <pthread.h>

// Windows: every field 32-bit little-endian. The layout is the same for 32- and 64-bit builds.
typedef struct tZd_mq_EventWinTag {
    int32_t notify;
    int32_t signo;
    int32_t value;
} tZd_mq_EventWin;

typedef struct tZd_mq_HeaderWinTag {
    int32_t mq_flags;   // always 0 in the file
    int32_t mq_maxmsg;  // 0 while the creator is still initialising the file
    int32_t mq_msgsize;
    int32_t mq_curmsgs;
    int32_t head;   // first message (highest priority)
    int32_t free;   // first free slot
    int32_t nwait;  // receivers blocked on an empty queue
    int32_t pid;    // registered notification process
    tZd_mq_EventWin event;
    uint32_t lock;  // id of the creating process
    uint32_t wait;  // id of the queue's lock and condition within that process
} tZd_mq_HeaderWin;

typedef struct tZd_mq_SlotWinTag {
    int32_t next;
    int32_t length;
    uint32_t priority;
} tZd_mq_SlotWin;

static_assert(sizeof(tZd_mq_HeaderWin) == 52);
static_assert(offsetof(tZd_mq_HeaderWin, head) == 16);
static_assert(offsetof(tZd_mq_HeaderWin, free) == 20);
static_assert(offsetof(tZd_mq_HeaderWin, nwait) == 24);
static_assert(offsetof(tZd_mq_HeaderWin, pid) == 28);
static_assert(offsetof(tZd_mq_HeaderWin, event) == 32);
static_assert(offsetof(tZd_mq_HeaderWin, lock) == 44);
static_assert(offsetof(tZd_mq_HeaderWin, wait) == 48);
static_assert(sizeof(tZd_mq_SlotWin) == 12);

// macOS: 64-bit attributes and offsets; the process-shared lock and condition live in the
// file, in the 64 and 48 bytes that macOS gives pthread_mutex_t and pthread_cond_t.
typedef struct tZd_mq_EventMacTag {
    int32_t notify;
    int32_t signo;
    int64_t value;
} tZd_mq_EventMac;

typedef struct tZd_mq_HeaderMacTag {
    int64_t mq_flags;
    int64_t mq_maxmsg;
    int64_t mq_msgsize;
    int64_t mq_curmsgs;
    int64_t head;
    int64_t free;
    int64_t nwait;
    int32_t pid;
    int32_t reserved;
    tZd_mq_EventMac event;
    alignas(8) unsigned char lock[64];
    alignas(8) unsigned char wait[48];
} tZd_mq_HeaderMac;

typedef struct tZd_mq_SlotMacTag {
    int64_t next;
    int32_t length;
    uint32_t priority;
} tZd_mq_SlotMac;

static_assert(sizeof(tZd_mq_HeaderMac) == 192);
static_assert(offsetof(tZd_mq_HeaderMac, head) == 32);
static_assert(offsetof(tZd_mq_HeaderMac, free) == 40);
static_assert(offsetof(tZd_mq_HeaderMac, nwait) == 48);
static_assert(offsetof(tZd_mq_HeaderMac, pid) == 56);
static_assert(offsetof(tZd_mq_HeaderMac, event) == 64);
static_assert(offsetof(tZd_mq_HeaderMac, lock) == 80);
static_assert(offsetof(tZd_mq_HeaderMac, wait) == 144);
static_assert(sizeof(tZd_mq_SlotMac) == 16);

struct tZd_mq_LayoutWin {
    using Header = tZd_mq_HeaderWin;
    using Slot = tZd_mq_SlotWin;
    static constexpr uint64_t kMessageAlignment = 4;
    static constexpr uint64_t kFileSizeLimit = INT32_MAX;  // offsets are 32-bit
};

struct tZd_mq_LayoutMac {
    using Header = tZd_mq_HeaderMac;
    using Slot = tZd_mq_SlotMac;
    static constexpr uint64_t kMessageAlignment = 8;
    static constexpr uint64_t kFileSizeLimit = INT64_MAX;
};

// Slot size for messages of `msgsize` bytes: slot header plus the message rounded up.
template <class Layout>
constexpr uint64_t zd_mq_SlotSize(uint64_t msgsize) {
    return sizeof(typename Layout::Slot) + (msgsize + Layout::kMessageAlignment - 1) /
                                               Layout::kMessageAlignment *
                                               Layout::kMessageAlignment;
}

// File size for `maxmsg` slots; both counts at most INT32_MAX, so the product fits.
template <class Layout>
constexpr uint64_t zd_mq_FileSize(uint64_t maxmsg, uint64_t msgsize) {
    return sizeof(typename Layout::Header) + maxmsg * zd_mq_SlotSize<Layout>(msgsize);
}

// The layout of the flavour being built.
#ifdef ZD_FLAVOUR_WINDOWS
using tZd_mq_Layout = tZd_mq_LayoutWin;
#else
using tZd_mq_Layout = tZd_mq_LayoutMac;
#endif
