#include "mq/queue_dir.h"

#include <cstdio>
#include <cstring>

#include "log/zd_log.h"
#include "mq/zd_mq.h"
#include "util/file_system.h"
#include "util/zd_util.h"

namespace {

constexpr const char* kQueueFolderName = "ZondarService";
constexpr int kQueueFolderCandidates = 100;
constexpr size_t kPathSize = ZD_UTIL_QUEUE_DIR_SIZE + 32;

// File names of the queue types 1 to 10.
constexpr const char* kQueueFileNames[] = {
    "zd_mq_api",
    "zd_mq_Mgr",
    "zd_mq_Rc",
    "zd_mq_Full_Mgr",
    "zd_mq_Full_Codec",
    "zd_mq_Full_Tsp",
    "zd_mq_Full_Tsp_Auth",
    "zd_mq_Full_Tsp_Video",
    "zd_mq_Full_Tsp_Audio",
    "zd_mq_Kestro_Wifi",
};
constexpr uint32_t kQueueTypeCount = sizeof kQueueFileNames / sizeof kQueueFileNames[0];

}  // namespace

// The queue folder chosen by zd_Util_CreateQueueDir; fixed once the library is initialised.
static char _gp_QueueDir[ZD_UTIL_QUEUE_DIR_SIZE];

// Deletes the queue files a previous run left in `folder`; -1 when one cannot be deleted,
// which means another running instance still uses the folder. Other names stay.
static int32_t clearQueueFiles(const char* folder) {
    for (const char* name : kQueueFileNames) {
        char path[kPathSize];
        std::snprintf(path, sizeof path, "%s/%s", folder, name);
        if (zd_Util_GetPathKind(path) == ZD_PATH_REGULAR_FILE && zd_mq_unlink(path) != 0) {
            return -1;
        }
    }
    return 0;
}

extern "C" int32_t zd_Util_CreateQueueDir(void) {
    char base[ZD_UTIL_QUEUE_DIR_SIZE];
    zd_Util_GetTemporaryFolder(base, sizeof base);
    for (int candidate = 0; candidate < kQueueFolderCandidates; ++candidate) {
        const int length =
            candidate == 0
                ? std::snprintf(_gp_QueueDir, sizeof _gp_QueueDir, "%s%s", base, kQueueFolderName)
                : std::snprintf(_gp_QueueDir, sizeof _gp_QueueDir, "%s%s%d", base, kQueueFolderName,
                                candidate);
        if (length < 0 || static_cast<size_t>(length) >= sizeof _gp_QueueDir) {
            _gp_QueueDir[0] = '\0';  // a cut name could lie anywhere: no queue folder
            return ZD_ERROR_BAD_PARAMETER;
        }
        switch (zd_Util_GetPathKind(_gp_QueueDir)) {
            case ZD_PATH_ABSENT:
                zd_Util_mkdir(_gp_QueueDir);
                // Someone may have put a link or a folder of theirs under the name meanwhile.
                if (zd_Util_GetPathKind(_gp_QueueDir) == ZD_PATH_FOREIGN) {
                    continue;
                }
                return ZD_SUCCESS;
            case ZD_PATH_OWN_FOLDER:
                if (clearQueueFiles(_gp_QueueDir) == 0) {
                    return ZD_SUCCESS;
                }
                continue;
            case ZD_PATH_FOREIGN:
                continue;  // never a folder that another user controls
            case ZD_PATH_REGULAR_FILE:
            case ZD_PATH_OTHER:
                // Not a folder: mkdir fails, and opening a queue in it will fail later.
                zd_Util_mkdir(_gp_QueueDir);
                return ZD_SUCCESS;
        }
    }
    // Every candidate is in use; the last one stays chosen.
    return ZD_ERROR_QUEUE_CREATE;
}

extern "C" int32_t zd_Util_GetQueuePath(uint32_t type, int32_t bufSize, char* buf) {
    if (bufSize < ZD_UTIL_QUEUE_PATH_MIN_SIZE) {
        zd_Log_Msg(ZD_LOG_MODULE_UILITY, ZD_LOG_LEVEL_INFO,
                   "zd_Util_GetQueuePath(), type = %d , bufSize to short\n",
                   static_cast<int>(type));
        return ZD_ERROR_BAD_PARAMETER;
    }
    // Without a chosen queue folder there is no queue path (a path of "/" and the name would
    // name a file at the root of the drive).
    if (buf == nullptr || _gp_QueueDir[0] == '\0') {
        return ZD_ERROR_BAD_PARAMETER;
    }
    if (type < 1 || type > kQueueTypeCount) {
        zd_Log_Msg(ZD_LOG_MODULE_UILITY, ZD_LOG_LEVEL_ERROR,
                   "zd_Util_GetQueuePath(), unknown type = %d\n", static_cast<int>(type));
    } else {
        std::snprintf(buf, static_cast<size_t>(bufSize), "%s/%s", _gp_QueueDir,
                      kQueueFileNames[type - 1]);
    }
    // The buffer is the caller's and may hold no terminated text for an unknown type.
    zd_Log_Msg(ZD_LOG_MODULE_UILITY, ZD_LOG_LEVEL_INFO, "zd_Util_GetQueuePath(), MQ Path = %.*s\n",
               static_cast<int>(strnlen(buf, static_cast<size_t>(bufSize))), buf);
    return ZD_SUCCESS;
}
