#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <vector>

#include "mq/mq_layout.h"
#include "mq_fixture.h"

namespace {

// The Windows queue header as the 32-bit build lays it out, field by field: longs, offsets
// and the process id are 4 bytes, the notification is {int, int, pointer}, and the lock and
// condition are each one pointer of the Windows POSIX-threads layer: 4 bytes each.
constexpr uint64_t kPointer32 = 4;
constexpr uint64_t kHeaderFields32[] = {
    4,
    4,
    4,
    4,  // mq_flags, mq_maxmsg, mq_msgsize, mq_curmsgs
    4,
    4,                   // head, free
    4,                   // nwait
    4,                   // pid
    4 + 4 + kPointer32,  // event
    kPointer32,          // lock
    kPointer32,          // wait
};
constexpr uint64_t kSlotFields32[] = {4, 4, 4};  // next, length, priority

uint64_t fieldOffset32(size_t index) {
    return std::accumulate(kHeaderFields32, kHeaderFields32 + index, uint64_t{0});
}

TEST(QueueLayout32, TheWindowsHeaderMatchesThe32BitLayoutFieldForField) {
    EXPECT_EQ(fieldOffset32(std::size(kHeaderFields32)), 52u);
    EXPECT_EQ(sizeof(tZd_mq_HeaderWin), fieldOffset32(std::size(kHeaderFields32)));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, mq_maxmsg), fieldOffset32(1));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, mq_curmsgs), fieldOffset32(3));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, head), fieldOffset32(4));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, free), fieldOffset32(5));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, nwait), fieldOffset32(6));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, pid), fieldOffset32(7));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, event), fieldOffset32(8));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, lock), fieldOffset32(9));
    EXPECT_EQ(offsetof(tZd_mq_HeaderWin, wait), fieldOffset32(10));
    EXPECT_EQ(sizeof(tZd_mq_SlotWin),
              std::accumulate(std::begin(kSlotFields32), std::end(kSlotFields32), uint64_t{0}));
}

struct FileSizeCase {
    uint64_t maxmsg;
    uint64_t msgsize;
    uint64_t windowsSize;  // 52 + maxmsg x (12 + msgsize rounded up to 4)
    uint64_t macSize;      // 192 + maxmsg x (16 + msgsize rounded up to 8)
};

class QueueFileSizes : public testing::TestWithParam<FileSizeCase> {};

TEST_P(QueueFileSizes, FollowTheSlotArithmetic) {
    EXPECT_EQ(zd_mq_FileSize<tZd_mq_LayoutWin>(GetParam().maxmsg, GetParam().msgsize),
              GetParam().windowsSize);
    EXPECT_EQ(zd_mq_FileSize<tZd_mq_LayoutMac>(GetParam().maxmsg, GetParam().msgsize),
              GetParam().macSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueFileSizes,
                         testing::Values(FileSizeCase{128, 1024, 52 + 128 * 1036, 192 + 128 * 1040},
                                         FileSizeCase{2, 10, 52 + 2 * 24, 192 + 2 * 32},
                                         FileSizeCase{1, 1, 52 + 16, 192 + 24},
                                         FileSizeCase{3, 8, 52 + 3 * 20, 192 + 3 * 24}));

// The file that the flavour being built writes, read back byte by byte.
class QueueFileBytes : public QueueTest {
  protected:
    std::vector<unsigned char> fileBytes() {
        const std::string text = kestro::test::readFile(machine_.hostPath(path_));
        return std::vector<unsigned char>(text.begin(), text.end());
    }
};

template <typename Field>
Field fieldAt(const std::vector<unsigned char>& bytes, size_t offset) {
    Field value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST_F(QueueFileBytes, HeaderAndFreeListSitWhereTheLayoutSays) {
    ASSERT_NE(create(3, 10), ZD_MQD_INVALID);
    ASSERT_EQ(zd_mq_send(queue_, "abc", 3, 7), 0);
    const std::vector<unsigned char> bytes = fileBytes();
#ifdef ZD_FLAVOUR_WINDOWS
    using Field = int32_t;
    const size_t header = 52;
    const size_t slot = 12 + 12;
    const size_t fieldSize = 4;
#else
    using Field = int64_t;
    const size_t header = 192;
    const size_t slot = 16 + 16;
    const size_t fieldSize = 8;
#endif
    ASSERT_EQ(bytes.size(), header + 3 * slot);
    EXPECT_EQ(fieldAt<Field>(bytes, 0), 0);                                       // mq_flags
    EXPECT_EQ(fieldAt<Field>(bytes, 1 * fieldSize), 3);                           // mq_maxmsg
    EXPECT_EQ(fieldAt<Field>(bytes, 2 * fieldSize), 10);                          // mq_msgsize
    EXPECT_EQ(fieldAt<Field>(bytes, 3 * fieldSize), 1);                           // mq_curmsgs
    EXPECT_EQ(fieldAt<Field>(bytes, 4 * fieldSize), static_cast<Field>(header));  // head
    EXPECT_EQ(fieldAt<Field>(bytes, 5 * fieldSize), static_cast<Field>(header + slot));  // free
    // The message in the first slot: next 0, length 3, priority 7, then the bytes.
    EXPECT_EQ(fieldAt<Field>(bytes, header), 0);
    EXPECT_EQ(fieldAt<int32_t>(bytes, header + fieldSize), 3);
    EXPECT_EQ(fieldAt<uint32_t>(bytes, header + fieldSize + 4), 7u);
    EXPECT_EQ(std::memcmp(bytes.data() + header + fieldSize + 8, "abc", 3), 0);
    // The free list continues in file order and ends with 0.
    EXPECT_EQ(fieldAt<Field>(bytes, header + slot), static_cast<Field>(header + 2 * slot));
    EXPECT_EQ(fieldAt<Field>(bytes, header + 2 * slot), 0);
}

}  // namespace
