/*
 * Checks how the library chooses and prepares the folder for its queue files, and how it names the
 * files inside. Each test works on a simulated machine with its own temporary folder and calls
 * zd_Util_CreateQueueDir before asking for paths. The choice is read back through
 * zd_Util_GetQueuePath: chosenFolder() maps the path to this host and takes its parent. Several
 * tests first plant something under the name ZondarService and check whether it is kept or passed
 * over for ZondarService1.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "mq/queue_dir.h"
#include "mq/zd_mq.h"
#include "service_machine.h"
#include "util/zd_util.h"

namespace {

namespace fs = std::filesystem;

// Indexed by queue type minus 1: type 1 is "zd_mq_api", type 10 "zd_mq_Kestro_Wifi".
constexpr const char* kQueueFileNames[] = {
    "zd_mq_api",
    "zd_mq_Mgr",
    "zd_mq_Rc",
    "zd_mq_Full_Mgr",
    "zd_mq_Full_Codec",
    "zd_mq_Full_Tsp",
    "zd_mq_Full_Tsp_Auth",
    "zd_mq_Full_Tsp_Video",
    "zd_mq_Full_Tsp_Audio",
    "zd_mq_Kestro_Wifi",
};

class UtilQueueDir : public testing::Test {
  protected:
    // The queue path of `type` as the library names it.
    std::string queuePath(uint32_t type) {
        // Zero-filled, so a call that writes nothing yields an empty string and not an
        // unterminated one.
        char buffer[ZD_UTIL_QUEUE_PATH_MIN_SIZE] = {};
        // EXPECT, since the ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_EQ(zd_Util_GetQueuePath(type, sizeof buffer, buffer), 0);
        return buffer;
    }
    // The queue folder the library chose, on this host.
    fs::path chosenFolder() { return machine_.hostPath(queuePath(1)).parent_path(); }
    // Only builds the path; nothing is created.
    fs::path candidate(const char* name) { return machine_.temporaryFolder() / name; }

    kestro::test::ServiceMachine machine_;
};

TEST_F(UtilQueueDir, AFreshMachineGetsZondarService) {
    EXPECT_EQ(zd_Util_CreateQueueDir(), 0);
    EXPECT_EQ(chosenFolder(), candidate("ZondarService"));
    EXPECT_TRUE(fs::is_directory(candidate("ZondarService")));
}

// The macOS temporary folder is shared by all users (on Windows it lies in the user's profile).
TEST_F(UtilQueueDir, TheFolderIsForItsOwnerOnly) {
#ifdef ZD_FLAVOUR_WINDOWS
    GTEST_SKIP() << "the Windows temporary folder is the user's own";
#endif
    ASSERT_EQ(zd_Util_CreateQueueDir(), 0);
    struct stat status {};
    ASSERT_EQ(::stat(candidate("ZondarService").c_str(), &status), 0);
    // The mask keeps the group and other bits: mode 0700 leaves 0, while 0750 would leave 050 and
    // fail.
    EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST_F(UtilQueueDir, QueuePathsNameEachTypeInTheChosenFolder) {
    ASSERT_EQ(zd_Util_CreateQueueDir(), 0);
    // The library returns paths in its own form, so the expected folder is converted to that form
    // before comparing.
    const std::string folder = machine_.libraryPath(candidate("ZondarService"));
    for (uint32_t type = 1; type <= 10; ++type) {
        EXPECT_EQ(queuePath(type), folder + "/" + kQueueFileNames[type - 1]) << type;
    }
}

TEST_F(UtilQueueDir, AShortBufferIsABadParameter) {
    ASSERT_EQ(zd_Util_CreateQueueDir(), 0);
    char buffer[ZD_UTIL_QUEUE_PATH_MIN_SIZE] = "untouched";
    // The buffer really has the full size; only the size passed is one byte short.
    EXPECT_EQ(zd_Util_GetQueuePath(10, ZD_UTIL_QUEUE_PATH_MIN_SIZE - 1, buffer),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_STREQ(buffer, "untouched");
}

class UtilQueuePathUnknownType : public testing::TestWithParam<uint32_t> {
  protected:
    kestro::test::ServiceMachine machine_;
};

// An unknown type returns 0 like a known one, so only the untouched buffer shows that no path was
// written.
TEST_P(UtilQueuePathUnknownType, LeavesTheBufferUnchanged) {
    ASSERT_EQ(zd_Util_CreateQueueDir(), 0);
    char buffer[ZD_UTIL_QUEUE_PATH_MIN_SIZE];
    std::memset(buffer, 'x', sizeof buffer);  // not even terminated
    EXPECT_EQ(zd_Util_GetQueuePath(GetParam(), sizeof buffer, buffer), 0);
    // Compared byte by byte, because without a terminator a string comparison would run past the
    // end.
    for (char c : buffer) {
        ASSERT_EQ(c, 'x');
    }
}

// 0 and 11 lie just outside the known types 1 to 10; 0xFFFFFFFF is the largest value of the
// parameter.
INSTANTIATE_TEST_SUITE_P(Types, UtilQueuePathUnknownType, testing::Values(0u, 11u, 0xFFFFFFFFu));

TEST_F(UtilQueueDir, AStaleFolderIsReusedWithItsQueueFilesDeletedAndOtherFilesKept) {
    const fs::path stale = candidate("ZondarService");
    fs::create_directory(stale);
    // Set explicitly, because a folder that others can write into would be passed over instead of
    // reused.
    fs::permissions(stale, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* name : {"zd_mq_api", "zd_mq_Kestro_Wifi", "notes.txt"}) {
        kestro::test::writeFile(stale / name, "old");
    }
    EXPECT_EQ(zd_Util_CreateQueueDir(), 0);
    EXPECT_EQ(chosenFolder(), stale);
    EXPECT_FALSE(fs::exists(stale / "zd_mq_api"));
    EXPECT_FALSE(fs::exists(stale / "zd_mq_Kestro_Wifi"));
    EXPECT_TRUE(fs::exists(stale / "notes.txt"));
}

TEST_F(UtilQueueDir, APlainFileUnderTheNameMakesTheQueueOpenFailLater) {
    kestro::test::writeFile(candidate("ZondarService"), "not a folder");
    // The result is not checked: the plain file keeps its place as the chosen folder, and the
    // trouble shows when a queue is opened below it.
    zd_Util_CreateQueueDir();
    EXPECT_EQ(chosenFolder(), candidate("ZondarService"));
    EXPECT_TRUE(fs::is_regular_file(candidate("ZondarService")));
    const std::string path = queuePath(ZD_MQ_TYPE_KESTRO_WIFI);
    EXPECT_EQ(zd_mq_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600, nullptr), ZD_MQD_INVALID);
}

TEST_F(UtilQueueDir, AFolderOthersCanWriteIntoIsPassedOver) {
#ifdef ZD_FLAVOUR_WINDOWS
    GTEST_SKIP() << "the Windows temporary folder is the user's own";
#endif
    fs::create_directory(candidate("ZondarService"));
    // Mode 0777, whatever the umask made of the new folder.
    fs::permissions(candidate("ZondarService"), fs::perms::all, fs::perm_options::replace);
    EXPECT_EQ(zd_Util_CreateQueueDir(), 0);
    EXPECT_EQ(chosenFolder(), candidate("ZondarService1"));
}

TEST_F(UtilQueueDir, ALinkUnderTheNameIsPassedOver) {
    const fs::path elsewhere = machine_.temporaryFolder() / "elsewhere";
    fs::create_directory(elsewhere);
    // The link leads to a real folder, so a check that follows links would accept it.
    fs::create_directory_symlink(elsewhere, candidate("ZondarService"));
    EXPECT_EQ(zd_Util_CreateQueueDir(), 0);
    EXPECT_EQ(chosenFolder(), candidate("ZondarService1"));
    EXPECT_TRUE(fs::is_directory(candidate("ZondarService1")));
}

// Two processes on one machine: the first holds its queue open. On Windows its queue file
// cannot be deleted, so the second process moves on to ZondarService1; on macOS the file can be
// deleted while mapped, so the second process takes the same folder.
TEST_F(UtilQueueDir, ASecondProcessChoosesAFolderBesideTheFirst) {
    // The child reports over `ready` with one byte; the parent releases it by closing its end of
    // `done`, which ends the child's read.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child closes its own copy of done[1]; while that stayed open, its read would never see
    // the end of the pipe. It leaves through _exit and so does not run on into the test runner.
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        zd_Util_CreateQueueDir();
        char path[ZD_UTIL_QUEUE_PATH_MIN_SIZE] = {};
        zd_Util_GetQueuePath(ZD_MQ_TYPE_KESTRO_WIFI, sizeof path, path);
        const zd_mqd_t queue = zd_mq_open(path, O_RDWR | O_CREAT | O_EXCL, 0600, nullptr);
        // Test assertions in the child would not reach the parent, so success travels as 'r' and
        // failure as 'f'.
        const char state = queue == ZD_MQD_INVALID ? 'f' : 'r';
        (void)!::write(ready[1], &state, 1);
        char ignored;
        (void)!::read(done[0], &ignored, 1);  // holds the queue until the parent is done
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char state = 0;
    // Blocks until the child has tried to open its queue. If the child dies first, the read
    // returns 0, because the parent has closed its own write end.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'r');

    zd_Util_CreateQueueDir();
    // The folder must be chosen before done[1] is closed, while the child still holds its queue
    // open.
    const fs::path chosen = chosenFolder();
    ::close(done[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);

#ifdef ZD_FLAVOUR_WINDOWS
    EXPECT_EQ(chosen, candidate("ZondarService1"));
    // The first process's queue file must survive the attempt of the second to clear the folder.
    EXPECT_TRUE(fs::exists(candidate("ZondarService") / "zd_mq_Kestro_Wifi"));
#else
    EXPECT_EQ(chosen, candidate("ZondarService"));
#endif
}

}  // namespace
