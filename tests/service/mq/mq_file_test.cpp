#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mq/mq_layout.h"
#include "mq_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Overwrites `length` bytes of the file at `offset`.
void patchFile(const fs::path& path, size_t offset, const void* bytes, size_t length) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
}

using QueueFile = QueueTest;

#ifdef ZD_FLAVOUR_WINDOWS
// Windows marks a file under initialisation by a zero mq_maxmsg.
void setInitialisationMark(const fs::path& path, bool set) {
    const int32_t maxmsg = set ? 0 : 4;
    patchFile(path, offsetof(tZd_mq_HeaderWin, mq_maxmsg), &maxmsg, sizeof maxmsg);
}
#else
// macOS marks a file under initialisation by the owner-execute permission.
void setInitialisationMark(const fs::path& path, bool set) {
    ::chmod(path.c_str(), set ? 0700 : 0600);
}
#endif

TEST_F(QueueFile, AnOpenerWaitsWhileTheFileIsBeingInitialised) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_close(queue_), 0);
    queue_ = ZD_MQD_INVALID;
    const fs::path file = machine_.hostPath(path_);
    setInitialisationMark(file, true);

    std::atomic<bool> markCleared{false};
    auto opener = std::async(std::launch::async, [&] {
        const zd_mqd_t queue = zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr);
        return std::make_pair(queue, markCleared.load());
    });
    EXPECT_EQ(opener.wait_for(1500ms), std::future_status::timeout);
    markCleared = true;
    setInitialisationMark(file, false);
    ASSERT_EQ(opener.wait_for(10s), std::future_status::ready);
    const auto [queue, clearedBeforeOpen] = opener.get();
    ASSERT_NE(queue, ZD_MQD_INVALID);
    EXPECT_TRUE(clearedBeforeOpen);
    queue_ = queue;
}

// On a machine whose time runs a thousand times faster, the 100 s of waiting pass quickly.
TEST(QueueFileInitialisation, AFileThatStaysMarkedFailsWithEtimedoutAfterOneHundredSeconds) {
    kestro::test::ServiceMachine machine(0.001);
    ASSERT_EQ(zd_Util_CreateQueueDir(), 0);
    char path[ZD_UTIL_QUEUE_PATH_MIN_SIZE] = {};
    ASSERT_EQ(zd_Util_GetQueuePath(ZD_MQ_TYPE_KESTRO_WIFI, sizeof path, path), 0);
    const zd_mqd_t created = zd_mq_open(path, O_RDWR | O_CREAT | O_EXCL, 0600, nullptr);
    ASSERT_NE(created, ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_close(created), 0);
    setInitialisationMark(machine.hostPath(path), true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zd_mq_open(path, O_RDWR, 0, nullptr), ZD_MQD_INVALID);
    EXPECT_EQ(errno, ETIMEDOUT);
    // 100 machine seconds are 100 ms here; anything near 100 host seconds means no waiting seam.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50s);
}

TEST_F(QueueFile, AFileWhoseHeaderDisagreesWithItsSizeIsRefused) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_close(queue_), 0);
    queue_ = ZD_MQD_INVALID;
    std::ofstream(machine_.hostPath(path_), std::ios::app | std::ios::binary) << "extra";
    EXPECT_EQ(zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr), ZD_MQD_INVALID);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(QueueFile, AHeadOffsetOutsideTheSlotsIsRefused) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_close(queue_), 0);
    queue_ = ZD_MQD_INVALID;
    const tZd_mq_Layout::Header header{};
    const decltype(header.head) wild = 1000000;
    patchFile(machine_.hostPath(path_), offsetof(tZd_mq_Layout::Header, head), &wild, sizeof wild);
    EXPECT_EQ(zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr), ZD_MQD_INVALID);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(QueueFile, UnlinkDeletesTheFileAndFailsForAMissingOne) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_close(queue_), 0);
    queue_ = ZD_MQD_INVALID;
    EXPECT_EQ(zd_mq_unlink(path_.c_str()), 0);
    EXPECT_FALSE(fs::exists(machine_.hostPath(path_)));
    EXPECT_EQ(zd_mq_unlink(path_.c_str()), -1);
}

#ifdef ZD_FLAVOUR_WINDOWS

// The Windows lock and condition live in the creating process; another process's queue file
// is refused rather than trusted.
TEST_F(QueueFile, WindowsRefusesAQueueFileOfAnotherProcess) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_close(queue_), 0);
    queue_ = ZD_MQD_INVALID;
    const uint32_t otherProcess = static_cast<uint32_t>(::getpid()) + 1;
    patchFile(machine_.hostPath(path_), offsetof(tZd_mq_HeaderWin, lock), &otherProcess,
              sizeof otherProcess);
    EXPECT_EQ(zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr), ZD_MQD_INVALID);
    EXPECT_EQ(errno, EBUSY);
}

TEST_F(QueueFile, WindowsCannotDeleteAQueueWhileItIsMapped) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    EXPECT_EQ(zd_mq_unlink(path_.c_str()), -1);
    EXPECT_TRUE(fs::exists(machine_.hostPath(path_)));
}

TEST_F(QueueFile, WindowsNotifyIsNotSupported) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    const tZd_mq_SigEvent event = {0, 0, 0};
    EXPECT_EQ(zd_mq_notify(queue_, &event), -1);
    EXPECT_EQ(errno, EINVAL);
}

#else

TEST_F(QueueFile, MacQueueFilesAreForTheirOwnerOnly) {
    queue_ = zd_mq_open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666, nullptr);
    ASSERT_NE(queue_, ZD_MQD_INVALID);
    struct stat status {};
    ASSERT_EQ(::stat(machine_.hostPath(path_).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(QueueFile, MacNeverOpensAQueueThroughALink) {
    const fs::path target = machine_.temporaryFolder() / "target";
    kestro::test::writeFile(target, "untouched");
    fs::create_symlink(target, machine_.hostPath(path_));
    EXPECT_EQ(zd_mq_open(path_.c_str(), O_RDWR | O_CREAT, 0600, nullptr), ZD_MQD_INVALID);
    EXPECT_EQ(kestro::test::readFile(target), "untouched");
}

// The lock and condition are process-shared: a second process sends into the queue that this
// one waits on.
TEST_F(QueueFile, MacQueuesWorkAcrossProcesses) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const zd_mqd_t queue = zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr);
        const bool sent = queue != ZD_MQD_INVALID && zd_mq_send(queue, "child", 5, 1) == 0;
        ::_exit(sent ? 0 : 1);
    }
    char buffer[16];
    unsigned int priority = 0;
    EXPECT_EQ(zd_mq_receive(queue_, buffer, sizeof buffer, &priority), 5);
    EXPECT_EQ(std::string(buffer, 5), "child");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(QueueFile, MacNotifyRegistersOneLiveProcessAtATime) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    const tZd_mq_SigEvent event = {1, 30, 0};
    ASSERT_EQ(zd_mq_notify(queue_, &event), 0);
    // The parent process (the test runner's parent) is alive: registered, it blocks others.
    const pid_t live = ::getppid();
    patchFile(machine_.hostPath(path_), offsetof(tZd_mq_HeaderMac, pid), &live, sizeof live);
    EXPECT_EQ(zd_mq_notify(queue_, &event), -1);
    EXPECT_EQ(errno, EBUSY);
    // The first message into the empty queue removes the registration.
    ASSERT_EQ(zd_mq_send(queue_, "x", 1, 0), 0);
    char buffer[16];
    ASSERT_EQ(zd_mq_receive(queue_, buffer, sizeof buffer, nullptr), 1);
    EXPECT_EQ(zd_mq_notify(queue_, &event), 0);
}

#endif

}  // namespace
