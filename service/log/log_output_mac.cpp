// "/tmp/" is shared by every user (see util/file_system_mac.cpp): service_config.ini is read
// only when it is a plain file of this user, reached without a link, and report files are
// created new, owner-only, never through a link.
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log/log_output.h"
#include "util/file_system.h"
#include "util/zd_util.h"

struct tZd_Log_FileTag {
    int descriptor;
};

namespace {

constexpr char kConfigureName[] = "service_config.ini";

// Asks about the open descriptor, not the path, so the file checked is the one read even if the
// name is replaced in between.
bool isOwnPlainFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

}  // namespace

void zd_LogOutput_ReadConfigure(tZd_Log_ConfigParser* parser) {
    char folder[ZD_UTIL_QUEUE_DIR_SIZE];
    if (zd_Util_GetTemporaryFolder(folder, sizeof folder) == 0) {
        return;
    }
    // The name is joined without a separator, so the folder has to end in a slash.
    const std::string path = std::string(folder) + kConfigureName;
    // O_NONBLOCK: a FIFO planted under the name must not block the open.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    if (isOwnPlainFile(descriptor)) {
        char buffer[512];
        ssize_t count = 0;
        // A signal can interrupt read before it delivers anything; that case goes round again. End
        // of file or another error ends the loop, and the lines gathered so far still count.
        while ((count = read(descriptor, buffer, sizeof buffer)) > 0 ||
               (count < 0 && errno == EINTR)) {
            if (count > 0) {
                zd_Log_ConfigParserFeed(parser, buffer, static_cast<size_t>(count));
            }
        }
        // Called only for an accepted file, so a refused one never reaches the parser.
        zd_Log_ConfigParserFinish(parser);
    }
    close(descriptor);
}

tZd_Log_File* zd_LogOutput_CreateReportFile(const char* path) {
    const int descriptor =
        open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return nullptr;
    }
    tZd_Log_File* file = new (std::nothrow) tZd_Log_File{descriptor};
    if (file == nullptr) {
        // No object took over the descriptor, so it is closed here before null goes back.
        close(descriptor);
    }
    return file;
}

size_t zd_LogOutput_WriteReportFile(tZd_Log_File* file, const char* bytes, size_t length) {
    size_t written = 0;
    // write may take only part of the bytes: if 60 of 100 go out, the next round sends the
    // remaining 40 from offset 60. On an error the caller gets the count reached so far.
    while (written < length) {
        const ssize_t count = write(file->descriptor, bytes + written, length - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<size_t>(count);
    }
    return written;
}

void zd_LogOutput_CloseReportFile(tZd_Log_File* file) {
    close(file->descriptor);
    delete file;
}

int zd_LogOutput_HasRoomForReportFile(const char* folder) {
    return 1;
}

void zd_LogOutput_WriteConsole(const char* line, int needsLineEnd) {
    std::fputs(line, stdout);
    if (needsLineEnd) {
        std::fputc('\n', stdout);
    }
    // Output to a pipe or file is normally buffered in blocks; flushing makes each line visible at
    // once.
    std::fflush(stdout);
}
