/*
 * Supplies the macOS product code and maps a package kind to the names of its MD5 text file and
 * its zip; both switches have to cover the same kinds, and a kind they do not know gives an empty
 * string.
 */
#include "update/receiver_files.h"
#include "update/update_service_protocol.h"

// The macOS build's product code and receiver files.

const char update_protocol::kProductCode[] = "KESTRO_ZIVE_LITE_MAC";

QString receiver_files::md5FileName(unsigned kind) {
    switch (kind) {
        case kLight:
            return QStringLiteral("kestroZiveZRALite_Mac_MD5.txt");
        case kFull:
            return QStringLiteral("kestroZiveZRA_Mac_MD5.txt");
        default:
            return {};
    }
}

QString receiver_files::packageFileName(unsigned kind) {
    switch (kind) {
        case kLight:
            return QStringLiteral("kestroZiveZRALite_Mac.zip");
        case kFull:
            return QStringLiteral("kestroZiveZRA_Mac.zip");
        default:
            return {};
    }
}
