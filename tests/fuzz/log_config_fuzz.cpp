// The service's ini file, service_config.ini, fed to its reader in pieces of varying size.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "log/log_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tZd_Log_Config config{};
    tZd_Log_ConfigParser parser;
    zd_Log_ConfigParserStart(&parser, &config);
    // The first byte chooses the piece size, as a file is read in blocks of some size.
    const size_t piece = size > 0 ? data[0] % 64 + 1 : 1;
    for (size_t at = std::min<size_t>(size, 1); at < size; at += piece) {
        zd_Log_ConfigParserFeed(&parser, reinterpret_cast<const char*>(data) + at,
                                std::min(piece, size - at));
    }
    zd_Log_ConfigParserFinish(&parser);
    return 0;
}
