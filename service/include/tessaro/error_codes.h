// ZD_ERROR_CODES: the failure values of the service library's int32 error-code results; 0 is
// success.
#pragma once

#include <stdint.h>

enum ZD_ERROR_CODES : int32_t {
    ZD_SUCCESS = 0,
    ZD_ERROR_BAD_PARAMETER = (int32_t)0x80090003,  // null pointer, empty name, bad length
    ZD_ERROR_OUT_OF_MEMORY = (int32_t)0x80090004,
    ZD_ERROR_QUEUE_CREATE = (int32_t)0x80090012,  // the Wi-Fi request queue
    ZD_ERROR_THREAD_CREATE = (int32_t)0x80090013,
    ZD_ERROR_MUTEX_INIT = (int32_t)0x80090014,
    ZD_ERROR_COND_INIT = (int32_t)0x80090015,
    ZD_ERROR_MUTEX_ATTR_INIT = (int32_t)0x80090016,
    ZD_ERROR_COND_ATTR_INIT = (int32_t)0x80090017,
    ZD_ERROR_QUEUE_LOCK = (int32_t)0x80090018,  // the request-queue lock
    ZD_ERROR_BAD_MODE = (int32_t)0x80100001,    // unknown mode, or a null or empty path
    ZD_ERROR_ALREADY_INITIALISED = (int32_t)0x80100002,  // a second initialisation
    ZD_ERROR_LED_CYCLE_MODE = (int32_t)0x80104001,
    ZD_ERROR_PROGRAM_PATH = (int32_t)0x80105001,  // (macOS) path of the running program
    ZD_ERROR_KEYPAD_NOT_READY = (int32_t)0x80106001,
    ZD_ERROR_GENERAL_DATA_NOT_CACHED = (int32_t)0x80107001,
    ZD_ERROR_DEVICE_INFO_LOOKUP = (int32_t)0x80001001,  // from the identity library, unchanged
};
