#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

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

// ---- a file damaged while it is open ----

using Header = tZd_mq_Layout::Header;
using Slot = tZd_mq_Layout::Slot;
// Every size, count and offset of the header has this type in the flavour's layout.
using HeaderField = decltype(Header::mq_maxmsg);
constexpr int64_t kHeaderSize = sizeof(Header);
constexpr int64_t kSlotHeaderSize = sizeof(Slot);

struct DamageCase {
    const char* name;
    size_t offset;
    int64_t value;
};

class DamagedQueueFile : public QueueTest, public testing::WithParamInterface<DamageCase> {};

// Another process (or a disk fault) changes one header field of an open 4 x 16 queue holding one
// message: opening the file again refuses it, and send and receive report EBADMSG instead of
// following the field.
TEST_P(DamagedQueueFile, IsReportedByOpenSendAndReceive) {
    ASSERT_NE(create(4, 16, ZD_MQ_O_NONBLOCK), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_send(queue_, "kept", 4, 1), 0);
    const auto value = static_cast<HeaderField>(GetParam().value);
    patchFile(machine_.hostPath(path_), GetParam().offset, &value, sizeof value);

    EXPECT_EQ(zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr), ZD_MQD_INVALID);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(zd_mq_send(queue_, "more", 4, 1), -1);
    EXPECT_EQ(errno, EBADMSG);
    char buffer[64];
    EXPECT_EQ(zd_mq_receive(queue_, buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(errno, EBADMSG);
}

std::vector<DamageCase> damageCases() {
    std::vector<DamageCase> cases = {
        // The slot size is computed without sign: this message size wraps it to 0.
        DamageCase{"MsgsizeWrappingTheSlotSize", offsetof(Header, mq_msgsize), -kSlotHeaderSize},
        DamageCase{"MsgsizeZero", offsetof(Header, mq_msgsize), 0},
        DamageCase{"MsgsizeNegative", offsetof(Header, mq_msgsize), -1},
        DamageCase{"MsgsizeBeyondTheFile", offsetof(Header, mq_msgsize), 1 << 20},
        DamageCase{"MaxmsgNegative", offsetof(Header, mq_maxmsg), -4},
        DamageCase{"MaxmsgBeyondTheFile", offsetof(Header, mq_maxmsg), 5},
        DamageCase{"CurmsgsNegative", offsetof(Header, mq_curmsgs), -1},
        DamageCase{"CurmsgsAboveMaxmsg", offsetof(Header, mq_curmsgs), 5},
        DamageCase{"HeadInsideTheHeader", offsetof(Header, head), 8},
        DamageCase{"HeadInsideASlot", offsetof(Header, head), kHeaderSize + 1},
        DamageCase{"HeadPastTheEnd", offsetof(Header, head), 1 << 30},
        DamageCase{"HeadNegative", offsetof(Header, head), -kSlotHeaderSize},
        DamageCase{"FreeInsideASlot", offsetof(Header, free), kHeaderSize + 1},
        DamageCase{"FreePastTheEnd", offsetof(Header, free), 1 << 30}};
#ifndef ZD_FLAVOUR_WINDOWS
    // On Windows a zero count marks a file still being initialised, which an opener waits for
    // (AnOpenerWaitsWhileTheFileIsBeingInitialised).
    cases.push_back({"MaxmsgZero", offsetof(Header, mq_maxmsg), 0});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fields, DamagedQueueFile, testing::ValuesIn(damageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             return info.param.name;
                         });

// Damage inside the slots shows when it is reached; what comes before it stays usable.
TEST_F(QueueFile, ADamagedSlotIsReportedWhenItIsReached) {
    ASSERT_NE(create(4, 16, ZD_MQ_O_NONBLOCK), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_send(queue_, "kept", 4, 1), 0);
    ASSERT_EQ(zd_mq_send(queue_, "last", 4, 0), 0);
    const int64_t slotSize = zd_mq_SlotSize<tZd_mq_Layout>(16);
    const fs::path file = machine_.hostPath(path_);
    auto slotField = [&](int index, size_t field) {
        return kHeaderSize + index * slotSize + field;
    };

    // The second message claims more bytes than a slot holds.
    const int32_t wildLength = 17;
    patchFile(file, slotField(1, offsetof(Slot, length)), &wildLength, sizeof wildLength);
    char buffer[16];
    EXPECT_EQ(zd_mq_receive(queue_, buffer, sizeof buffer, nullptr), 4);
    EXPECT_EQ(std::string(buffer, 4), "kept");
    EXPECT_EQ(zd_mq_receive(queue_, buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(errno, EBADMSG);

    // The first free slot (the one just received from) links into the middle of a slot.
    const auto wildNext = static_cast<decltype(Slot::next)>(kHeaderSize + 1);
    patchFile(file, slotField(0, offsetof(Slot, next)), &wildNext, sizeof wildNext);
    ASSERT_EQ(zd_mq_send(queue_, "more", 4, 0), 0);
    EXPECT_EQ(zd_mq_send(queue_, "more", 4, 0), -1);
    EXPECT_EQ(errno, EBADMSG);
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
