/*
 * Holds the Windows values of the updater's product code and file names: for each known kind of
 * package, the name of its MD5 text file and of its zip.
 */
#include "update/receiver_files.h"
#include "update/update_service_protocol.h"

// The Windows build's product code and receiver files.

const char update_protocol::kProductCode[] = "KESTRO_ZIVE_LITE_WIN";

QString receiver_files::md5FileName(unsigned kind) {
    switch (kind) {
        case kLight:
            return QStringLiteral("kestroZiveZRALite_Win_MD5.txt");
        case kFull:
            return QStringLiteral("kestroZiveZRA_Win_MD5.txt");
        default:
            // An unknown kind gives a null QString, which a caller can tell from a name with
            // isEmpty().
            return {};
    }
}

QString receiver_files::packageFileName(unsigned kind) {
    switch (kind) {
        case kLight:
            return QStringLiteral("kestroZiveZRALite_Win.zip");
        case kFull:
            return QStringLiteral("kestroZiveZRA_Win.zip");
        default:
            return {};
    }
}
