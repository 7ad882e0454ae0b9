// Dispatch queues: serial queues that run submitted work one item at a time in order, on a
// thread of their own, and the main queue, whose work runs on the main thread's run loop while
// that loop runs in its default mode.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kestro_dispatch_queue* dispatch_queue_t;
typedef struct kestro_dispatch_queue_attr* dispatch_queue_attr_t;
typedef void (*dispatch_function_t)(void* context);

// A serial queue, owned by the caller.
#define DISPATCH_QUEUE_SERIAL ((dispatch_queue_attr_t)0)

// A new serial queue; `label` may be NULL. Only serial queues exist in the stand-in: another
// attribute gives NULL.
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr);
// The queue of the main thread; never released.
dispatch_queue_t dispatch_get_main_queue(void);
// Submits `work(context)`; returns at once. Work submitted to one queue runs in order.
void dispatch_async_f(dispatch_queue_t queue, void* context, dispatch_function_t work);
// Gives up the caller's reference; the queue still runs the work it was given.
void dispatch_release(dispatch_queue_t queue);

#ifdef __cplusplus
}
#endif
