// What statfs tells about the file system that holds a path.
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kestro_test/temporary_machine.h"

namespace {

namespace km = kestro::machine;

// A volume is named by its macOS mount folder, in the path the call takes and in the mount
// folder it reports.
TEST(StatfsTest, PathOnAVolumeNamesItsDiskDeviceAndMountFolder) {
    kestro::test::TemporaryMachine machine;
    const km::Machine& saved = machine.builder().add(km::Shape::Kestro).save();
    const km::Volume& volume = saved.volumes().front();
    std::filesystem::create_directories(saved.volumeFolder(volume) / "deep/inside");
    const std::string mountFolder = "/Volumes/" + volume.name;

    for (const std::string& path : {mountFolder, mountFolder + "/", mountFolder + "/deep/inside"}) {
        struct statfs st;
        ASSERT_EQ(statfs(path.c_str(), &st), 0) << path;
        EXPECT_STREQ(st.f_mntfromname, "/dev/disk2s1");
        EXPECT_EQ(st.f_mntonname, mountFolder);
    }
}

struct MissingCase {
    const char* name;
    const char* path;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.path;
}

class StatfsMissingTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(StatfsMissingTest, FailsWithNoSuchFile) {
    kestro::test::TemporaryMachine machine;
    machine.builder().add(km::Shape::Kestro).save();
    struct statfs st;
    errno = 0;
    EXPECT_EQ(statfs(GetParam().path, &st), -1);
    EXPECT_EQ(errno, ENOENT);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StatfsMissingTest,
    ::testing::Values(MissingCase{"MissingFileOnAVolume", "/Volumes/KESTRO/missing"},
                      MissingCase{"VolumeNotMounted", "/Volumes/ELSEWHERE"},
                      MissingCase{"NameThatOnlyStartsLikeTheMountFolder", "/VolumesKESTRO"}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside the machine's volumes the host's own mount answers; it is no machine disk.
TEST(StatfsTest, PathOutsideTheVolumesNamesTheHostsOwnMount) {
    kestro::test::TemporaryMachine machine;
    machine.builder().add(km::Shape::Kestro).save();
    kestro::test::TemporaryFolder elsewhere;
    struct statfs st;
    ASSERT_EQ(statfs(elsewhere.path().c_str(), &st), 0);
    EXPECT_STRNE(st.f_mntfromname, "");
    EXPECT_STRNE(st.f_mntfromname, "/dev/disk2s1");
    EXPECT_EQ(elsewhere.path().string().rfind(st.f_mntonname, 0), 0u) << st.f_mntonname;
}

}  // namespace
