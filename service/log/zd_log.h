// The service library's log. Every module writes through zd_Log_Msg with its module bit and a
// level; service_config.ini in the temporary folder chooses what passes and whether report
// files are written. Without it only errors pass, to the debugger output (Windows) or the
// standard output (macOS).
//
// Secrets (Wi-Fi and settings-lock passwords) never reach the log: log whether one is present
// with zd_Log_SecretPresence(password), never the text itself.
#pragma once

#include <stdint.h>

#include "tessaro/export.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZD_LOG_LEVEL_ERROR = 1,
    ZD_LOG_LEVEL_INFO = 2,
    ZD_LOG_LEVEL_DEBUG = 3,
};

// Module bits; a message carries exactly one.
enum {
    ZD_LOG_MODULE_SYSTEM = 0x10,
    ZD_LOG_MODULE_MANAGER = 0x20,
    ZD_LOG_MODULE_TRANS = 0x40,
    ZD_LOG_MODULE_UILITY = 0x80,
    ZD_LOG_MODULE_SERVICE = 0x100,
    ZD_LOG_MODULE_SYSTEMCONTROL = 0x200,
    ZD_LOG_MODULE_SCREEN = 0x400,
    ZD_LOG_MODULE_KESTRO = 0x1000,
    ZD_LOG_MODULE_F_MANAGE = 0x2000,
    ZD_LOG_MODULE_CODEC = 0x4000,
};

// Reads service_config.ini and opens the first report file when report files are on. Called
// once at initialisation, after the queue folder is chosen; 0, or the lock initialiser's error.
ZD_INTERNAL int32_t zd_Log_Init(void);

// Formats one message (at most 1023 characters of text) and writes it as one line
// "[ MODULE @ LEVEL @ MM/DD-hh:mm:ss ] text" when the module and level pass. Messages before
// zd_Log_Init or after zd_Log_Destroy are dropped. Always 0.
ZD_INTERNAL int32_t zd_Log_Msg(uint32_t module, uint32_t level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Closes the report file; later messages are dropped until zd_Log_Init. Always 0.
ZD_INTERNAL int32_t zd_Log_Destroy(void);

// "present" for a non-empty secret, else "absent": what a log line may say about a password.
ZD_INTERNAL const char* zd_Log_SecretPresence(const char* secret);

#ifdef __cplusplus
}
#endif
