// The Windows temporary folder is the user's own (see util/file_system_win.cpp), so the
// configuration and report files need no ownership checks here.
#include <cstring>
#include <new>

#include <windows.h>

#include "log/log_output.h"
#include "util/file_system.h"

struct tZd_Log_FileTag {
    HANDLE handle;
};

namespace {

constexpr char kConfigureName[] = "service_config.ini";
// Room for the next report file: more than 10 MiB free.
constexpr ULONGLONG kReportFileRoom = 0xA00000;
constexpr size_t kDebuggerLineMax = 1023;

}  // namespace

void zd_LogOutput_ReadConfigure(tZd_Log_ConfigParser* parser) {
    // Without a temporary folder the file is looked for in the current folder.
    char path[MAX_PATH + sizeof kConfigureName];
    const uint32_t folderLength = zd_Util_GetTemporaryFolder(path, MAX_PATH + 1);
    std::memcpy(path + folderLength, kConfigureName, sizeof kConfigureName);
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    char buffer[512];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        zd_Log_ConfigParserFeed(parser, buffer, read);
    }
    CloseHandle(file);
    zd_Log_ConfigParserFinish(parser);
}

tZd_Log_File* zd_LogOutput_CreateReportFile(const char* path) {
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    tZd_Log_File* file = new (std::nothrow) tZd_Log_File{handle};
    if (file == nullptr) {
        CloseHandle(handle);
    }
    return file;
}

size_t zd_LogOutput_WriteReportFile(tZd_Log_File* file, const char* bytes, size_t length) {
    DWORD written = 0;
    if (!WriteFile(file->handle, bytes, static_cast<DWORD>(length), &written, nullptr)) {
        return 0;
    }
    return written;
}

void zd_LogOutput_CloseReportFile(tZd_Log_File* file) {
    CloseHandle(file->handle);
    delete file;
}

int zd_LogOutput_HasRoomForReportFile(const char* folder) {
    // The free space of the drive, whose root is the first three characters ("C:\").
    if (std::strlen(folder) < 3) {
        return 0;
    }
    const char root[4] = {folder[0], folder[1], '\\', '\0'};
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &totalClusters)) {
        return 0;
    }
    const ULONGLONG freeBytes =
        ULONGLONG{sectorsPerCluster} * ULONGLONG{bytesPerSector} * ULONGLONG{freeClusters};
    return freeBytes > kReportFileRoom;
}

void zd_LogOutput_WriteConsole(const char* line, int needsLineEnd) {
    char limited[kDebuggerLineMax + 1];
    const size_t length = strnlen(line, kDebuggerLineMax);
    std::memcpy(limited, line, length);
    limited[length] = '\0';
    OutputDebugStringA(limited);
}
