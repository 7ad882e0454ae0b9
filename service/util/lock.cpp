/*
 * Creates and destroys pthread mutexes and condition variables, turning creation failures into the
 * library's error codes. Both initialisers reject null, prepare an attribute object, create from
 * it and then release it.
 */
#include "util/zd_util.h"

extern "C" int32_t zd_Util_ThreadLockInitialize(pthread_mutex_t* mutex) {
    if (mutex == nullptr) {
        return ZD_ERROR_BAD_PARAMETER;
    }
    // The attributes keep their defaults, so a thread must not lock the mutex again while holding
    // it.
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0) {
        return ZD_ERROR_MUTEX_ATTR_INIT;
    }
    const int result = pthread_mutex_init(mutex, &attributes);
    // The attributes are needed only during creation, so they are released whether it succeeded or
    // not.
    pthread_mutexattr_destroy(&attributes);
    return result == 0 ? ZD_SUCCESS : ZD_ERROR_MUTEX_INIT;
}

extern "C" int32_t zd_Util_ThreadLockCondInitialize(pthread_cond_t* cond) {
    if (cond == nullptr) {
        return ZD_ERROR_BAD_PARAMETER;
    }
    pthread_condattr_t attributes;
    if (pthread_condattr_init(&attributes) != 0) {
        return ZD_ERROR_COND_ATTR_INIT;
    }
    const int result = pthread_cond_init(cond, &attributes);
    pthread_condattr_destroy(&attributes);
    return result == 0 ? ZD_SUCCESS : ZD_ERROR_COND_INIT;
}

extern "C" int32_t zd_Util_ThreadLockDestroy(pthread_mutex_t* mutex) {
    pthread_mutex_destroy(mutex);
    return ZD_SUCCESS;
}

extern "C" int32_t zd_Util_ThreadLockCondDestroy(pthread_cond_t* cond) {
    pthread_cond_destroy(cond);
    return ZD_SUCCESS;
}
