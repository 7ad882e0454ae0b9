// The MD5 computed beside a transfer equals the MD5 of the bytes in the order they were handed
// over, also when more is handed over than may wait at once.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <vector>

#include "update/background_md5.h"

namespace {

struct BlocksCase {
    const char* name;
    std::vector<qsizetype> blockSizes;
    // Asks for the digest after each block: the hashing then stops wherever that block ended in
    // the ring, and the next block wraps around its end.
    bool digestAfterEachBlock = false;
};

class BackgroundMd5Test : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(BackgroundMd5Test, EqualsTheMd5OfTheBlocksInOrder) {
    BackgroundMd5 md5;
    QByteArray whole;
    char next = 0;
    for (const qsizetype size : GetParam().blockSizes) {
        QByteArray block(size, Qt::Uninitialized);
        for (char& byte : block) {
            byte = next++;
        }
        whole += block;
        md5.add(block);
        if (GetParam().digestAfterEachBlock) {
            ASSERT_EQ(md5.result().toHex(),
                      QCryptographicHash::hash(whole, QCryptographicHash::Md5).toHex());
        }
    }
    EXPECT_EQ(md5.result().toHex(),
              QCryptographicHash::hash(whole, QCryptographicHash::Md5).toHex());
}

constexpr qsizetype kCap = BackgroundMd5::kMaxPendingBytes;

INSTANTIATE_TEST_SUITE_P(
    Blocks, BackgroundMd5Test,
    ::testing::Values(BlocksCase{"Nothing", {}}, BlocksCase{"EmptyBlock", {0}},
                      BlocksCase{"OddSizes", {1, 63, 64 * 1024, 7, 0, 65537}},
                      // Several wakes of the hashing thread, and a rest below a batch that
                      // only the result asks to be hashed.
                      BlocksCase{"SmallBlocksAcrossBatches", std::vector<qsizetype>(100, 20000)},
                      // More than may wait at once: add() must wait for the hashing thread.
                      BlocksCase{"BeyondThePendingLimit", {kCap - 1, kCap, 3, kCap / 2, kCap}},
                      // One block that fills the ring and wraps around it several times.
                      BlocksCase{"OneBlockAroundTheRingThrice", {5, 3 * kCap + 11}},
                      BlocksCase{"DigestsBetweenBlocksThatWrap",
                                 {kCap / 2 + 1, kCap, 7, kCap - 3, 2 * kCap + 1},
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
