// The folder that holds the message-queue files, and the path of each queue file in it.
#pragma once

#include <stdint.h>

#include "util/zd_util.h"

#ifdef __cplusplus
extern "C" {
#endif

// Smallest buffer zd_Util_GetQueuePath accepts.
#define ZD_UTIL_QUEUE_PATH_MIN_SIZE 300

// Queue types and their file names in the queue folder; the library itself opens only
// ZD_MQ_TYPE_KESTRO_WIFI.
enum {
    ZD_MQ_TYPE_API = 1,             // "zd_mq_api"
    ZD_MQ_TYPE_MGR = 2,             // "zd_mq_Mgr"
    ZD_MQ_TYPE_RC = 3,              // "zd_mq_Rc"
    ZD_MQ_TYPE_FULL_MGR = 4,        // "zd_mq_Full_Mgr"
    ZD_MQ_TYPE_FULL_CODEC = 5,      // "zd_mq_Full_Codec"
    ZD_MQ_TYPE_FULL_TSP = 6,        // "zd_mq_Full_Tsp"
    ZD_MQ_TYPE_FULL_TSP_AUTH = 7,   // "zd_mq_Full_Tsp_Auth"
    ZD_MQ_TYPE_FULL_TSP_VIDEO = 8,  // "zd_mq_Full_Tsp_Video"
    ZD_MQ_TYPE_FULL_TSP_AUDIO = 9,  // "zd_mq_Full_Tsp_Audio"
    ZD_MQ_TYPE_KESTRO_WIFI = 10,    // "zd_mq_Kestro_Wifi"
};

// Chooses the queue folder in the temporary folder ("ZondarService", "ZondarService1", ...) and
// clears the queue files a previous run left in it. Called once at initialisation.
ZD_INTERNAL int32_t zd_Util_CreateQueueDir(void);
// Writes "<queue folder>/<file name of type>" into `buf`. ZD_ERROR_BAD_PARAMETER when `bufSize`
// is below ZD_UTIL_QUEUE_PATH_MIN_SIZE or `buf` is null; 0 with `buf` unchanged for an unknown
// type.
ZD_INTERNAL int32_t zd_Util_GetQueuePath(uint32_t type, int32_t bufSize, char* buf);

#ifdef __cplusplus
}
#endif
