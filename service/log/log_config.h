// The reader of service_config.ini. The file is read one byte at a time: a line ends at a line
// feed, a NUL byte or the end of the file; blanks (0x20) are dropped wherever they stand; only
// the first 256 kept characters of a line count; a line is read only when it holds "=". Keys
// match as prefixes, upper case, "=" included: "MSG_FLAG=" takes a hexadecimal value ("0x"
// allowed) whose bits 0-1 are the level and bits 4-14 the module mask; "REPORT_FILE_FLAG="
// takes a decimal value, nonzero for report files. Unknown keys are ignored; a later line
// overrides an earlier one.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define ZD_LOG_CONFIG_LINE_MAX 256

typedef struct tZd_Log_ConfigTag {
    uint32_t level;           // highest level that passes; 0 switches the log off
    uint32_t module;          // module mask
    uint32_t reportFileFlag;  // nonzero: write report files
} tZd_Log_Config;

typedef struct tZd_Log_ConfigParserTag {
    tZd_Log_Config* config;  // receives the values of the lines read
    char line[ZD_LOG_CONFIG_LINE_MAX + 1];
    uint32_t length;  // kept characters of the current line
} tZd_Log_ConfigParser;

// Starts reading into `config`, which keeps its values for keys the file does not set.
void zd_Log_ConfigParserStart(tZd_Log_ConfigParser* parser, tZd_Log_Config* config);
// Reads the next bytes of the file.
void zd_Log_ConfigParserFeed(tZd_Log_ConfigParser* parser, const char* bytes, size_t count);
// The end of the file: reads the last line.
void zd_Log_ConfigParserFinish(tZd_Log_ConfigParser* parser);
