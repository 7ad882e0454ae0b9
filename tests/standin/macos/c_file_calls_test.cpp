// The C library's file calls as the product's macOS code makes them: this program is linked as
// the product is, so its plain stat, open and fopen on "/Volumes/<name>/..." reach the volume's
// folder of the simulated machine, and every other path reaches the host unchanged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kestro_test/temporary_machine.h"

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;

class CFileCallsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const km::Machine& machine = machine_.builder().add(km::Shape::Kestro).save();
        volume_ = machine.volumeFolder(machine.volumes().front());
        std::ofstream(volume_ / "present.txt") << "on the dongle";
    }

    kestro::test::TemporaryMachine machine_;
    fs::path volume_;  // the host folder behind "/Volumes/KESTRO"
};

TEST_F(CFileCallsTest, StatOfTheMountFolderSeesTheVolumesFolder) {
    struct stat status {};
    ASSERT_EQ(::stat("/Volumes/KESTRO", &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    ASSERT_EQ(::lstat("/Volumes/KESTRO/present.txt", &status), 0);
    EXPECT_EQ(status.st_size, 13);
}

TEST_F(CFileCallsTest, FopenReadsAndWritesTheVolumesFiles) {
    FILE* in = std::fopen("/Volumes/KESTRO/present.txt", "rb");
    ASSERT_NE(in, nullptr);
    char text[32] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, in), 13u);
    std::fclose(in);
    EXPECT_STREQ(text, "on the dongle");

    FILE* out = std::fopen("/Volumes/KESTRO/written.txt", "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("from the program", out);
    std::fclose(out);
    std::ifstream written(volume_ / "written.txt");
    std::string line;
    std::getline(written, line);
    EXPECT_EQ(line, "from the program");
}

// The mode of a created file is the caller's: the third argument of open reaches the host (the
// umask takes no owner bits away).
TEST_F(CFileCallsTest, OpenCreatesWithTheCallersMode) {
    const int descriptor = ::open("/Volumes/KESTRO/created.bin", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    struct stat status {};
    ASSERT_EQ(::stat((volume_ / "created.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(::open("/Volumes/KESTRO/created.bin", O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST_F(CFileCallsTest, MkdirAndUnlinkChangeTheVolumesFolder) {
    ASSERT_EQ(::mkdir("/Volumes/KESTRO/made", 0700), 0);
    EXPECT_TRUE(fs::is_directory(volume_ / "made"));
    ASSERT_EQ(::unlink("/Volumes/KESTRO/present.txt"), 0);
    EXPECT_FALSE(fs::exists(volume_ / "present.txt"));
}

struct AbsentCase {
    const char* name;
    const char* path;
};

void PrintTo(const AbsentCase& c, std::ostream* os) {
    *os << c.path;
}

class CFileCallsAbsentTest : public CFileCallsTest,
                             public ::testing::WithParamInterface<AbsentCase> {};

// A volume that is not mounted, or a name that only starts like the mount folder, is no file.
TEST_P(CFileCallsAbsentTest, NamesNoFile) {
    struct stat status {};
    errno = 0;
    EXPECT_EQ(::stat(GetParam().path, &status), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(std::fopen(GetParam().path, "rb"), nullptr);
    EXPECT_EQ(::open(GetParam().path, O_RDONLY), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CFileCallsAbsentTest,
    ::testing::Values(AbsentCase{"MissingFile", "/Volumes/KESTRO/missing.txt"},
                      AbsentCase{"VolumeNotMounted", "/Volumes/OTHER/present.txt"},
                      AbsentCase{"NotTheMountFolder", "/VolumesKESTRO/present.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Host paths (the machine's own folders, the test's temporary files) are not mapped.
TEST_F(CFileCallsTest, OtherPathsReachTheHostUnchanged) {
    const fs::path hostFile = volume_ / "present.txt";
    struct stat status {};
    ASSERT_EQ(::stat(hostFile.c_str(), &status), 0);
    FILE* in = std::fopen(hostFile.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::fclose(in);
}

}  // namespace
