// quillane's reading of its zra.ini: every line split at its first "=", the text before it the
// key and the text after it the value, both as they are; a line without "=" is skipped with a
// message in the system log.
#include <gtest/gtest.h>

#include "configuration.h"
#include "mac_machine.h"

namespace {

using quillane::Configuration;

struct ConfigurationCase {
    const char* name;
    const char* text;
    Configuration expected;
    size_t linesWithoutEquals;
};

class ConfigurationTest : public testing::TestWithParam<ConfigurationCase> {
  protected:
    void SetUp() override { machine_.builder().save(); }

    kestro::test::TemporaryMachine machine_;
};

TEST_P(ConfigurationTest, SplitsEachLineAtItsFirstEquals) {
    const ConfigurationCase& row = GetParam();
    EXPECT_EQ(quillane::parseConfiguration(row.text), row.expected);

    const std::string log = kestro::test::fileText(kestro::test::systemLogFile(machine_.root()));
    size_t skipped = 0;
    for (size_t at = log.find("string does not contain \"=\""); at != std::string::npos;
         at = log.find("string does not contain \"=\"", at + 1)) {
        ++skipped;
    }
    EXPECT_EQ(skipped, row.linesWithoutEquals) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigurationTest,
    testing::Values(ConfigurationCase{"ValueHoldsLaterEquals", "a=b=c", {{"a", "b=c"}}, 0},
                    ConfigurationCase{"SpacesStayInKeyAndValue",
                                      "zraAppName = Orbalo \ninitFlag=appRunning~",
                                      {{"zraAppName ", " Orbalo "}, {"initFlag", "appRunning~"}},
                                      0},
                    ConfigurationCase{"MissingValueIsEmpty",
                                      "zraAppPath=\ninitImg=splash",
                                      {{"zraAppPath", ""}, {"initImg", "splash"}},
                                      0},
                    ConfigurationCase{"LineWithoutEqualsIsSkipped",
                                      "modelType\nzraAppName=Orbalo",
                                      {{"zraAppName", "Orbalo"}},
                                      1},
                    ConfigurationCase{"LaterLineOverwrites",
                                      "modelType=kestroOne\nmodelType=tollbay",
                                      {{"modelType", "tollbay"}},
                                      0},
                    // Written on another system: the carriage return is no part of the value; the
                    // empty line after the last line end has no "=".
                    ConfigurationCase{"CarriageReturnsAtLineEnds",
                                      "initImgType=png\r\ninitFlagDir=.Velmo\r\n",
                                      {{"initImgType", "png"}, {"initFlagDir", ".Velmo"}},
                                      1},
                    ConfigurationCase{"EmptyKey", "=orphan", {{"", "orphan"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
