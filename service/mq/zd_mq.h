// File-backed message queue with the semantics of POSIX message queues: fixed-size slots, a
// maximum number of messages, priorities (higher first, equal ones in order of arrival),
// blocking and non-blocking send and receive. The queue lives in a file that is mapped into
// memory. Failures return -1 with errno set: EBADF (bad descriptor), EMSGSIZE (message longer
// than msgsize, or receive buffer shorter than msgsize), EAGAIN (non-blocking and full or
// empty), EINVAL (bad attributes, or a file that is no queue), EBUSY (notification registered
// by a live process, or a Windows queue file that another process created), ETIMEDOUT (file
// still being initialised after 100 s), EBADMSG (inconsistent queue) and the errors of the
// file and mapping calls.
#pragma once

#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>

#include "tessaro/export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Non-blocking flag of zd_mq_open and of the attributes; the Windows open flags have none.
#ifdef ZD_FLAVOUR_WINDOWS
#define ZD_MQ_O_NONBLOCK 0x10000
#else
#define ZD_MQ_O_NONBLOCK O_NONBLOCK
#endif

typedef struct tZd_mq_AttrTag {
    long mq_flags;    // ZD_MQ_O_NONBLOCK or 0 (a property of the descriptor)
    long mq_maxmsg;   // number of slots
    long mq_msgsize;  // largest message in bytes
    long mq_curmsgs;  // messages in the queue
} tZd_mq_Attr;

// A notification request (only macOS registers one; no signal is delivered).
typedef struct tZd_mq_SigEventTag {
    int sigev_notify;
    int sigev_signo;
    int64_t sigev_value;
} tZd_mq_SigEvent;

typedef struct tZd_mq_InfoTag* zd_mqd_t;
#define ZD_MQD_INVALID ((zd_mqd_t)(intptr_t)-1)

// Opens the queue file `path`. `oflag`: O_RDWR, O_CREAT, O_EXCL and ZD_MQ_O_NONBLOCK. With
// O_CREAT a new file is made with `attr` (null: 128 messages of 1024 bytes) and `mode`, of which
// only the owner's read and write bits are kept. ZD_MQD_INVALID on failure.
ZD_INTERNAL zd_mqd_t zd_mq_open(const char* path, int oflag, unsigned int mode,
                                const tZd_mq_Attr* attr);
// Unmaps the file and frees the descriptor; the file stays.
ZD_INTERNAL int zd_mq_close(zd_mqd_t mqd);
// Deletes the queue file; -1 when it cannot be deleted (on Windows while a process maps it).
ZD_INTERNAL int zd_mq_unlink(const char* path);
ZD_INTERNAL int zd_mq_getattr(zd_mqd_t mqd, tZd_mq_Attr* out);
// Sets or clears the descriptor's non-blocking flag from newAttr->mq_flags; oldAttr (may be
// null) receives the attributes before the change.
ZD_INTERNAL int zd_mq_setattr(zd_mqd_t mqd, const tZd_mq_Attr* newAttr, tZd_mq_Attr* oldAttr);
// Blocks while the queue is full unless the descriptor is non-blocking.
ZD_INTERNAL int zd_mq_send(zd_mqd_t mqd, const void* msg, size_t len, unsigned int prio);
// Blocks while the queue is empty unless the descriptor is non-blocking; the message length.
ZD_INTERNAL long zd_mq_receive(zd_mqd_t mqd, void* buf, size_t bufLen, unsigned int* prio);
// Registers (notification) or unregisters (null) the calling process; macOS only, Windows
// fails with EINVAL.
ZD_INTERNAL int zd_mq_notify(zd_mqd_t mqd, const tZd_mq_SigEvent* notification);

#ifdef __cplusplus
}
#endif
