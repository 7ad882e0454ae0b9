/*
 * Checks how configuration text turns into a log level, a module mask and a report file flag.
 * Every case starts from the same defaults, so a line that is ignored shows up as unchanged
 * values. The parser is tied to the config at its start and leaves its results there, so the
 * config must live until the parser is finished.
 */
#include <string>

#include <gtest/gtest.h>

#include "log/log_config.h"

namespace {

struct ConfigCase {
    const char* name;
    std::string text;
    uint32_t level;
    uint32_t module;
    uint32_t reportFileFlag;
};

// Has to stay in the namespace of ConfigCase, where GoogleTest finds it by argument lookup. It
// puts the case's name into failure messages; the names contain blanks and so could not serve as
// test name suffixes.
void PrintTo(const ConfigCase& config, std::ostream* out) {
    *out << config.name;
}

class LogConfigLexicalRules : public testing::TestWithParam<ConfigCase> {};

TEST_P(LogConfigLexicalRules, TextFedByteByByteSetsLevelModuleAndFileFlag) {
    tZd_Log_Config config = {1, 0x7FF0, 0};
    tZd_Log_ConfigParser parser;
    zd_Log_ConfigParserStart(&parser, &config);
    // One byte at a time, as the file is read.
    for (char c : GetParam().text) {
        zd_Log_ConfigParserFeed(&parser, &c, 1);
    }
    // Needed before the results are read, since a last line without a line feed must count as
    // well.
    zd_Log_ConfigParserFinish(&parser);
    EXPECT_EQ(config.level, GetParam().level);
    EXPECT_EQ(config.module, GetParam().module);
    EXPECT_EQ(config.reportFileFlag, GetParam().reportFileFlag);
}

// Nine characters that count toward the 256: 9 + 243 + 4 = 256 keeps the final 1003, whereas 9 +
// 247 fills the line with zeros and loses it, giving level 0 and mask 0 instead of the defaults.
const std::string kLongPrefix = "MSG_FLAG=";

// One hexadecimal number carries both settings: 0x1002 splits into level 2 and mask 0x1000. The
// report flag is decimal, so 12 stays 12. The NUL case passes its length, 13 + 1 + 18 = 32,
// because a plain C string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogConfigLexicalRules,
    testing::Values(
        ConfigCase{"empty file keeps the defaults", "", 1, 0x7FF0, 0},
        ConfigCase{"blanks are dropped anywhere", "MSG_FLAG = 0x1002\n", 2, 0x1000, 0},
        ConfigCase{"blanks inside the key", "M SG_FL AG=1003", 3, 0x1000, 0},
        ConfigCase{"hexadecimal without 0x", "MSG_FLAG=7FF3\n", 3, 0x7FF0, 0},
        ConfigCase{"carriage return before the line feed",
                   "MSG_FLAG=1002\r\nREPORT_FILE_FLAG=1\r\n", 2, 0x1000, 1},
        ConfigCase{"bits outside level and mask are dropped", "MSG_FLAG=FFFFF\n", 3, 0x7FF0, 0},
        ConfigCase{"level 0 switches off", "MSG_FLAG=0x1000\n", 0, 0x1000, 0},
        ConfigCase{"keys are upper case", "msg_flag=7FF3\nreport_file_flag=1\n", 1, 0x7FF0, 0},
        ConfigCase{"a line without = is ignored", "MSG_FLAG 7FF3\n", 1, 0x7FF0, 0},
        ConfigCase{"keys match as prefixes only at the start", "XMSG_FLAG=7FF3\n", 1, 0x7FF0, 0},
        ConfigCase{"unknown keys are ignored", "LEVEL=3\nMSG_FLAG=1002\n", 2, 0x1000, 0},
        ConfigCase{"a later line overrides", "MSG_FLAG=7FF3\nMSG_FLAG=0x0011\n", 1, 0x10, 0},
        ConfigCase{"report files decimal", "REPORT_FILE_FLAG=12\n", 1, 0x7FF0, 12},
        ConfigCase{"report flag zero", "REPORT_FILE_FLAG=1\nREPORT_FILE_FLAG = 0\n", 1, 0x7FF0, 0},
        ConfigCase{"NUL ends a line", std::string("MSG_FLAG=1003\0REPORT_FILE_FLAG=1", 32), 3,
                   0x1000, 1},
        ConfigCase{"the last line needs no line feed", "REPORT_FILE_FLAG=1", 1, 0x7FF0, 1},
        ConfigCase{"256 kept characters count", kLongPrefix + std::string(243, '0') + "1003", 3,
                   0x1000, 0},
        ConfigCase{"characters after the 256th are dropped",
                   kLongPrefix + std::string(247, '0') + "1003", 0, 0, 0},
        ConfigCase{"dropped blanks do not count toward 256",
                   "MSG_FLAG=" + std::string(400, ' ') + "1003", 3, 0x1000, 0}));

}  // namespace
