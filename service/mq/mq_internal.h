// What the shared queue code and the platform bodies (mq_win.cpp, mq_mac.cpp) share: the
// descriptor, the checks and initialisation of the file's header, and the platform hooks.
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include "mq/mq_layout.h"
#include "mq/zd_mq.h"

#define MQI_MAGIC 0x98765432u

// Default attributes when the creator passes none.
#define ZD_MQ_DEFAULT_MAXMSG 128
#define ZD_MQ_DEFAULT_MSGSIZE 1024

// Opening a file that is still being initialised waits up to 100 times 1 s.
#define ZD_MQ_OPEN_TRIES 100

struct tZd_mq_PlatformTag;

typedef struct tZd_mq_InfoTag {
    uint32_t magic;                 // MQI_MAGIC while the descriptor is open
    long flags;                     // ZD_MQ_O_NONBLOCK or 0
    tZd_mq_Layout::Header* header;  // the mapped file
    uint64_t size;                  // its length
    pthread_mutex_t* lock;
    pthread_cond_t* wait;
    struct tZd_mq_PlatformTag* platform;  // what the platform body keeps for the descriptor
} tZd_mq_Info;

// The attributes of a new queue: `attr` or the defaults. EINVAL when a count is below 1 or so
// large that the file would not fit the layout.
int zd_mq_CheckNewAttributes(const tZd_mq_Attr* attr, int64_t* maxmsg, int64_t* msgsize,
                             uint64_t* fileSize);

// Writes the header of a new file of `maxmsg` slots (zero-filled before) and chains every slot
// into the free list. mq_maxmsg is written last: until then an opener on Windows sees a file
// that is still being initialised. The lock and condition fields are left to the caller.
void zd_mq_FormatHeader(tZd_mq_Layout::Header* header, int64_t maxmsg, int64_t msgsize);

// Whether a mapped existing file of `size` bytes is a consistent queue: its attributes match
// its size and the head and free offsets name slots.
bool zd_mq_IsConsistent(const tZd_mq_Layout::Header* header, uint64_t size);

// What an existing queue file is to an opener.
typedef enum tZd_mq_FileState {
    ZD_MQ_FILE_READY,         // initialised: it can be opened
    ZD_MQ_FILE_INITIALISING,  // its creator is still initialising it
    ZD_MQ_FILE_GONE,          // there is no such file (any more)
} tZd_mq_FileState;

// Waits, up to ZD_MQ_OPEN_TRIES seconds, while another creator is still initialising the file,
// and gives the file's last state.
tZd_mq_FileState zd_mq_AwaitInitialised(const char* path);

// Platform hooks, each filling header, size, lock, wait and platform of `info` on success and
// returning -1 with errno otherwise. Create: makes, initialises and maps a file that must not
// exist yet (EEXIST when it does). OpenExisting: opens and maps an initialised file.
// FileState: the file's state now. Release: unmaps and frees what Create or OpenExisting made.
int zd_mq_PlatformCreate(const char* path, unsigned int mode, const tZd_mq_Attr* attr,
                         tZd_mq_Info* info);
int zd_mq_PlatformOpenExisting(const char* path, tZd_mq_Info* info);
tZd_mq_FileState zd_mq_PlatformFileState(const char* path);
void zd_mq_PlatformRelease(tZd_mq_Info* info);

// The descriptor behind `mqd` when its magic is right, else null.
tZd_mq_Info* zd_mq_Descriptor(zd_mqd_t mqd);
