/*
 * Turns a byte stream, which may arrive cut at any point, into log settings. Feed gathers the kept
 * characters in the parser's buffer and applies it at each line end; Finish applies what is left
 * when the input stops. The parser carries the state between calls, so Start comes first, and the
 * config it is given must outlive the parsing.
 */
#include "log/log_config.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kMessageFlagKey[] = "MSG_FLAG=";
constexpr char kReportFileFlagKey[] = "REPORT_FILE_FLAG=";
constexpr uint32_t kLevelBits = 0x3;
constexpr uint32_t kModuleBits = 0x7FF0;

bool startsWith(const char* line, const char* key) {
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

}  // namespace

// Applies one complete line; the number conversions stop at the first character that is no
// digit, so a carriage return before the line feed does no harm.
static void applyConfigLine(tZd_Log_ConfigParser* parser) {
    // Feed keeps length at or below the line limit, so the terminator fits in the array's one
    // extra byte.
    parser->line[parser->length] = '\0';
    const char* line = parser->line;
    if (std::strchr(line, '=') == nullptr) {
        return;
    }
    tZd_Log_Config* config = parser->config;
    if (startsWith(line, kMessageFlagKey)) {
        const unsigned long value = std::strtoul(line + std::strlen(kMessageFlagKey), nullptr, 16);
        // "MSG_FLAG=0x132" gives level 2 and module 0x130; bits outside both masks are dropped.
        config->level = static_cast<uint32_t>(value & kLevelBits);
        config->module = static_cast<uint32_t>(value & kModuleBits);
    } else if (startsWith(line, kReportFileFlagKey)) {
        config->reportFileFlag =
            static_cast<uint32_t>(std::strtol(line + std::strlen(kReportFileFlagKey), nullptr, 10));
    }
}

void zd_Log_ConfigParserStart(tZd_Log_ConfigParser* parser, tZd_Log_Config* config) {
    parser->config = config;
    parser->length = 0;
}

void zd_Log_ConfigParserFeed(tZd_Log_ConfigParser* parser, const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\0') {
            applyConfigLine(parser);
            parser->length = 0;
        } else if (c != ' ' && parser->length < ZD_LOG_CONFIG_LINE_MAX) {
            parser->line[parser->length++] = c;
        }
    }
}

void zd_Log_ConfigParserFinish(tZd_Log_ConfigParser* parser) {
    // After a final line feed the buffer is empty, and the missing "=" makes this call change
    // nothing.
    applyConfigLine(parser);
    parser->length = 0;
}
