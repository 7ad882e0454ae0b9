// The host's POSIX threads, plus the extension that both macOS and the Windows POSIX-threads
// layer (winpthreads) offer and the suite uses: a condition wait for a relative time, measured
// on a monotonic clock.
#pragma once

#include_next <pthread.h>

#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

// Waits on `cond` like pthread_cond_timedwait, for at most `reltime` from now; ETIMEDOUT when
// the time has passed. Changes of the wall clock do not shorten or lengthen the wait.
int pthread_cond_timedwait_relative_np(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                       const struct timespec* reltime);

#ifdef __cplusplus
}
#endif
