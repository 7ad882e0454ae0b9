/*
 * Runs the log against a temporary folder of its own and checks what comes out on the console and
 * in report files. A test that needs settings writes the configuration before zd_Log_Init, sends
 * messages, then takes the captured console text or reads the files back. Level and module mask
 * decide together whether a message passes, and report files are made only when the configuration
 * asks for them and the level is not 0. The log is global state, so the fixture shuts it down
 * after each test.
 */
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "console_capture.h"
#include "log/zd_log.h"
#include "service_machine.h"

namespace {

namespace fs = std::filesystem;

class Log : public testing::Test {
  protected:
    // Also runs after tests that have already called zd_Log_Destroy and after one that never
    // called zd_Log_Init, so the call must tolerate both.
    void TearDown() override { zd_Log_Destroy(); }

    void configure(const std::string& text) {
        kestro::test::writeFile(machine_.temporaryFolder() / "service_config.ini", text);
    }
    std::vector<fs::path> reportFolders() {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(machine_.temporaryFolder())) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test that passes over the configuration file.
            if (entry.path().filename().string().rfind("ZRAService-", 0) == 0) {
                folders.push_back(entry.path());
            }
        }
        return folders;
    }
    std::vector<fs::path> reportFiles() {
        std::vector<fs::path> files;
        for (const fs::path& folder : reportFolders()) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order; sorting by path makes files[0] the earliest
        // name.
        std::sort(files.begin(), files.end());
        return files;
    }

    kestro::test::ServiceMachine machine_;
};

// Lower case is allowed in the module name for "Unknown". The closing blank belongs to the prefix,
// so the message text starts right behind the match.
const std::regex kLinePrefix(R"(\[ ([A-Za-z_]+) @ ([A-Z]*) @ \d\d/\d\d-\d\d:\d\d:\d\d \] )");

TEST_F(Log, WithoutConfigurationOnlyErrorsReachTheConsoleAndNoFolderIsMade) {
    kestro::test::ConsoleCapture console;
    ASSERT_EQ(zd_Log_Init(), 0);
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, "not shown\n");
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "shown %d\n", 42);
    // Kept in a named string because the match refers into it. The search stops at the first
    // prefix, so an INFO line printed earlier would be caught by the level check.
    const std::string output = console.take();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match, kLinePrefix)) << output;
    EXPECT_EQ(match[1], "KESTRO");
    EXPECT_EQ(match[2], "ERROR");
    EXPECT_EQ(match.suffix(), "shown 42\n");
    EXPECT_TRUE(reportFolders().empty());
}

TEST_F(Log, TheMaskDropsOtherModules) {
    configure("MSG_FLAG=1003\n");
    kestro::test::ConsoleCapture console;
    ASSERT_EQ(zd_Log_Init(), 0);
    // Sent as an error, which passes even at level 1, so only the mask 0x1000 can have held it
    // back.
    zd_Log_Msg(ZD_LOG_MODULE_SYSTEM, ZD_LOG_LEVEL_ERROR, "system\n");
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_DEBUG, "kestro\n");
    const std::string output = console.take();
    EXPECT_EQ(output.find("system"), std::string::npos) << output;
    EXPECT_NE(output.find("[ KESTRO @ DEBUG @ "), std::string::npos) << output;
}

TEST_F(Log, LevelZeroSwitchesEverythingOffEvenReportFiles) {
    configure("MSG_FLAG=7FF0\nREPORT_FILE_FLAG=1\n");
    kestro::test::ConsoleCapture console;
    ASSERT_EQ(zd_Log_Init(), 0);
    zd_Log_Msg(ZD_LOG_MODULE_SYSTEM, ZD_LOG_LEVEL_ERROR, "error\n");
    EXPECT_EQ(console.take(), "");
    EXPECT_TRUE(reportFolders().empty());
}

TEST_F(Log, MessagesBeforeInitAreDropped) {
    kestro::test::ConsoleCapture console;
    EXPECT_EQ(zd_Log_Msg(ZD_LOG_MODULE_SYSTEM, ZD_LOG_LEVEL_ERROR, "too early\n"), 0);
    EXPECT_EQ(console.take(), "");
}

TEST_F(Log, ReportFilesEndEachTextWithOneLineFeed) {
    configure("MSG_FLAG=7FF3\nREPORT_FILE_FLAG=1\n");
    ASSERT_EQ(zd_Log_Init(), 0);
    zd_Log_Msg(ZD_LOG_MODULE_SYSTEM, ZD_LOG_LEVEL_INFO, "with line feed\n");
    zd_Log_Msg(ZD_LOG_MODULE_CODEC, ZD_LOG_LEVEL_DEBUG, "without");
    zd_Log_Msg(ZD_LOG_MODULE_SCREEN, ZD_LOG_LEVEL_ERROR, "%s", "");
    zd_Log_Msg(0x30, ZD_LOG_LEVEL_ERROR, "two bits\n");
    // Ends the log before its files are read, so the result does not depend on what was written
    // out earlier.
    zd_Log_Destroy();

    const auto folders = reportFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(folders[0].filename().string(), std::regex(R"(ZRAService-\d{8}-\d{6})")));
    const auto files = reportFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                                 std::regex(R"(ZRAService-\d{8}-\d{6}-00\.log)")));
    const std::string text = kestro::test::readFile(files[0]);
    // Reduces each prefix to module and level, which removes the changing time and allows an exact
    // comparison. The SCREEN message is expected to leave only its prefix, without a line feed,
    // and 0x30 names no single module.
    const std::string withoutPrefixes = std::regex_replace(text, kLinePrefix, "<$1:$2>");
    EXPECT_EQ(withoutPrefixes,
              "<SYSTEM:INFO>with line feed\n<CODEC:DEBUG>without\n<SCREEN:ERROR><Unknown:ERROR>two "
              "bits\n");
}

TEST_F(Log, AReportFileIsFollowedByTheNextOnceAboveItsLimit) {
    configure("MSG_FLAG=7FF3\nREPORT_FILE_FLAG=1\n");
    ASSERT_EQ(zd_Log_Init(), 0);
    const std::string text(900, 'x');
    // A line is 35 prefix characters, 900 of text and a line feed, 936 in all, so the 281st passes
    // 262144. Even 400 lines, 374400 bytes, stay below twice the limit, so no third file is due.
    for (int line = 0; line < 400 && reportFiles().size() < 2; ++line) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, "%s\n", text.c_str());
    }
    zd_Log_Destroy();
    const auto files = reportFiles();
    ASSERT_EQ(files.size(), 2u);
    const std::string first = kestro::test::readFile(files[0]);
    // All lines have equal length, so the first one measures the last. Taking it off must bring
    // the file back within the limit: the line that crosses it is still written whole.
    const size_t lineLength = first.find('\n') + 1;
    EXPECT_GT(first.size(), 262144u);
    EXPECT_LE(first.size() - lineLength, 262144u);
    EXPECT_TRUE(std::regex_match(files[1].filename().string(),
                                 std::regex(R"(ZRAService-\d{8}-\d{6}-0[01]\.log)")));
}

TEST_F(Log, ALinkedConfigurationIsNotRead) {
#ifdef ZD_FLAVOUR_WINDOWS
    GTEST_SKIP() << "the Windows temporary folder is the user's own";
#endif
    const fs::path real = machine_.temporaryFolder() / "elsewhere.ini";
    kestro::test::writeFile(real, "MSG_FLAG=7FF3\n");
    fs::create_symlink(real, machine_.temporaryFolder() / "service_config.ini");
    kestro::test::ConsoleCapture console;
    ASSERT_EQ(zd_Log_Init(), 0);
    // Would be printed if the link's target had been read; silence shows that the default level
    // still applies.
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_DEBUG, "debug\n");
    EXPECT_EQ(console.take(), "");
}

TEST_F(Log, ReportFilesAreForTheirOwnerOnly) {
#ifdef ZD_FLAVOUR_WINDOWS
    GTEST_SKIP() << "the Windows temporary folder is the user's own";
#endif
    configure("MSG_FLAG=7FF3\nREPORT_FILE_FLAG=1\n");
    ASSERT_EQ(zd_Log_Init(), 0);
    zd_Log_Destroy();
    // One file is expected although no message was sent.
    const auto files = reportFiles();
    ASSERT_EQ(files.size(), 1u);
    struct stat status {};
    ASSERT_EQ(::stat(files[0].c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Checks only that group and others have no rights on the folder; the owner's bits are left
    // open.
    ASSERT_EQ(::stat(files[0].parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0077, 0u);
}

TEST(LogSecret, SaysOnlyWhetherOneIsPresent) {
    EXPECT_STREQ(zd_Log_SecretPresence("hunter2"), "present");
    EXPECT_STREQ(zd_Log_SecretPresence(""), "absent");
    EXPECT_STREQ(zd_Log_SecretPresence(nullptr), "absent");
}

}  // namespace
