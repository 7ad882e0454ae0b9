#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "log/log_config.h"
#include "log/log_output.h"
#include "log/zd_log.h"
#include "util/file_system.h"
#include "util/zd_util.h"

namespace {

constexpr uint32_t kDefaultLevel = ZD_LOG_LEVEL_ERROR;
constexpr uint32_t kDefaultModuleMask = 0x7FF0;
constexpr uint32_t kLevelBits = 0x3;
// A report file is followed by the next one once it holds more than this many bytes.
constexpr int32_t kReportFileSizeLimit = 0x40000;
// Report files of one second are numbered 00 to 99; when none of them can be created the log
// falls back to the sink without report files.
constexpr int kReportFileCounterLimit = 100;
constexpr size_t kTextSize = 1024;
constexpr size_t kLineSize = kTextSize + 128;
constexpr size_t kLogPathSize = 300;
constexpr size_t kReportFilePathSize = kLogPathSize + 64;

constexpr const char* kLevelNames[] = {"", "ERROR", "INFO", "DEBUG"};

}  // namespace

typedef int32_t (*tZd_Log_Printer)(uint32_t module, uint32_t level, const char* format,
                                   va_list args);

// Guarded by _gp_logMutex once the log is initialised.
static uint32_t _gp_logLevel = kDefaultLevel;
static uint32_t _gp_logModule = kDefaultModuleMask;
static uint32_t _gp_reportFileFlag = 0;
static char _gp_logPath[kLogPathSize];  // report folder ending in "/", empty when unusable
static tZd_Log_File* _gp_logFile = nullptr;
static int32_t _gp_logFileTotalSize = 0;
static tZd_Log_Printer log_msg = nullptr;
static pthread_mutex_t _gp_logMutex;
// Set once the mutex exists: messages before zd_Log_Init are dropped.
static std::atomic<bool> logReady{false};

static const char* moduleNameOf(uint32_t module) {
    switch (module) {
        case ZD_LOG_MODULE_SYSTEM:
            return "SYSTEM";
        case ZD_LOG_MODULE_MANAGER:
            return "MANAGER";
        case ZD_LOG_MODULE_TRANS:
            return "TRANS";
        case ZD_LOG_MODULE_UILITY:
            return "UILITY";
        case ZD_LOG_MODULE_SERVICE:
            return "SERVICE";
        case ZD_LOG_MODULE_SYSTEMCONTROL:
            return "SYSTEMCONTROL";
        case ZD_LOG_MODULE_SCREEN:
            return "SCREEN";
        case ZD_LOG_MODULE_KESTRO:
            return "KESTRO";
        case ZD_LOG_MODULE_F_MANAGE:
            return "F_MANAGE";
        case ZD_LOG_MODULE_CODEC:
            return "CODEC";
        default:
            return "Unknown";
    }
}

static struct tm localTime(void) {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return local;
}

static void formatLine(char* line, const char* moduleName, const char* levelName,
                       const struct tm* time, const char* text) {
    std::snprintf(line, kLineSize, "[ %s @ %s @ %02d/%02d-%02d:%02d:%02d ] %s", moduleName,
                  levelName, time->tm_mon + 1, time->tm_mday, time->tm_hour, time->tm_min,
                  time->tm_sec, text);
}

// The report folder, named after the time of initialisation. It is used only when it is this
// user's own folder: one that someone else made or linked under the name is refused.
static void _Log_ReportFileDirGet(void) {
    char temporaryFolder[kLogPathSize];
    zd_Util_GetTemporaryFolder(temporaryFolder, sizeof temporaryFolder);
    const struct tm now = localTime();
    char folder[kLogPathSize];
    const int length = std::snprintf(
        folder, sizeof folder, "%sZRAService-%04d%02d%02d-%02d%02d%02d", temporaryFolder,
        now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    _gp_logPath[0] = '\0';
    if (length < 0 || static_cast<size_t>(length) + 1 >= sizeof folder) {
        return;
    }
    zd_Util_mkdir(folder);
    if (zd_Util_GetPathKind(folder) == ZD_PATH_OWN_FOLDER) {
        std::memcpy(_gp_logPath, folder, static_cast<size_t>(length));
        std::memcpy(_gp_logPath + length, "/", 2);
    }
}

// Opens the next report file in the report folder; without one, lines go to the sink used
// without report files.
static void _Log_ReportFileOpen(void) {
    _gp_logFile = nullptr;
    _gp_logFileTotalSize = 0;
    if (_gp_logPath[0] == '\0') {
        return;
    }
    const struct tm now = localTime();
    for (int counter = 0; counter < kReportFileCounterLimit && _gp_logFile == nullptr; ++counter) {
        char path[kReportFilePathSize];
        std::snprintf(path, sizeof path, "%sZRAService-%04d%02d%02d-%02d%02d%02d-%02d.log",
                      _gp_logPath, now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                      now.tm_min, now.tm_sec, counter);
        _gp_logFile = zd_LogOutput_CreateReportFile(path);
    }
}

static void writeReportFile(const char* bytes, size_t length) {
    _gp_logFileTotalSize +=
        static_cast<int32_t>(zd_LogOutput_WriteReportFile(_gp_logFile, bytes, length));
}

// After a line that brought the report file above its limit: the next report file, or, when
// the volume has no room for one, a last line and silence for the rest of the run.
static void rotateReportFile(void) {
    if (_gp_reportFileFlag == 0 || _gp_logFileTotalSize <= kReportFileSizeLimit) {
        return;
    }
    if (!zd_LogOutput_HasRoomForReportFile(_gp_logPath)) {
        char line[kLineSize];
        const struct tm now = localTime();
        formatLine(line, "LOG", "ERROR", &now, "disk size is full, log will stop.\n");
        writeReportFile(line, std::strlen(line));
        _gp_logModule = 0;
        zd_LogOutput_CloseReportFile(_gp_logFile);
        _gp_logFile = nullptr;
        return;
    }
    zd_LogOutput_CloseReportFile(_gp_logFile);
    _Log_ReportFileOpen();
}

static int32_t _Log_MsgNoPrintf(uint32_t module, uint32_t level, const char* format, va_list args) {
    return 0;
}

static int32_t _Log_MsgPrintf(uint32_t module, uint32_t level, const char* format, va_list args) {
    if (level > _gp_logLevel || (module & _gp_logModule) == 0) {
        return 0;
    }
    const struct tm now = localTime();
    char text[kTextSize];
    std::vsnprintf(text, sizeof text, format, args);
    char line[kLineSize];
    formatLine(line, moduleNameOf(module & _gp_logModule), kLevelNames[level], &now, text);
    const size_t textLength = std::strlen(text);
    const bool needsLineEnd = textLength > 0 && text[textLength - 1] != '\n';
    if (_gp_logFile == nullptr) {
        zd_LogOutput_WriteConsole(line, needsLineEnd);
        return 0;
    }
    writeReportFile(line, std::strlen(line));
    if (needsLineEnd) {
        writeReportFile("\n", 1);
    }
    rotateReportFile();
    return 0;
}

extern "C" int32_t zd_Log_Init(void) {
    if (logReady.load()) {
        zd_Log_Destroy();
    }
    tZd_Log_Config config = {kDefaultLevel, kDefaultModuleMask, 0};
    tZd_Log_ConfigParser parser;
    zd_Log_ConfigParserStart(&parser, &config);
    zd_LogOutput_ReadConfigure(&parser);
    _gp_logLevel = config.level;
    _gp_logModule = config.module;
    _gp_reportFileFlag = config.reportFileFlag;
    _gp_logFile = nullptr;
    _gp_logPath[0] = '\0';
    if ((_gp_logLevel & kLevelBits) == 0) {
        log_msg = _Log_MsgNoPrintf;
    } else {
        log_msg = _Log_MsgPrintf;
        if (_gp_reportFileFlag != 0) {
            _Log_ReportFileDirGet();
            _Log_ReportFileOpen();
        }
    }
    const int32_t result = zd_Util_ThreadLockInitialize(&_gp_logMutex);
    if (result != 0) {
        std::printf("zd_Log_Init : lock initialize is failed !");
        return result;
    }
    logReady.store(true);
    return 0;
}

extern "C" int32_t zd_Log_Msg(uint32_t module, uint32_t level, const char* format, ...) {
    if (!logReady.load()) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    pthread_mutex_lock(&_gp_logMutex);
    log_msg(module, level, format, args);
    pthread_mutex_unlock(&_gp_logMutex);
    va_end(args);
    return 0;
}

// No thread may log while the log is destroyed.
extern "C" int32_t zd_Log_Destroy(void) {
    if (!logReady.exchange(false)) {
        return 0;
    }
    if (_gp_logFile != nullptr) {
        zd_LogOutput_CloseReportFile(_gp_logFile);
        _gp_logFile = nullptr;
    }
    zd_Util_ThreadLockDestroy(&_gp_logMutex);
    return 0;
}

extern "C" const char* zd_Log_SecretPresence(const char* secret) {
    return secret != nullptr && secret[0] != '\0' ? "present" : "absent";
}
