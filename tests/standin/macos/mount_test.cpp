// What statfs tells about the file system that holds a path.
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kestro_test/temporary_machine.h"

namespace {

namespace km = kestro::machine;

TEST(StatfsTest, PathOnAVolumeNamesItsDiskDeviceAndMountFolder) {
    kestro::test::TemporaryMachine machine;
    const km::Machine& saved = machine.builder().add(km::Shape::Kestro).save();
    const std::filesystem::path folder = saved.volumeFolder(saved.volumes().front());
    std::filesystem::create_directories(folder / "deep/inside");

    for (const std::filesystem::path& path : {folder, folder / "deep/inside"}) {
        struct statfs st;
        ASSERT_EQ(statfs(path.c_str(), &st), 0) << path;
        EXPECT_STREQ(st.f_mntfromname, "/dev/disk2s1");
        EXPECT_EQ(st.f_mntonname, folder.string());
    }
}

TEST(StatfsTest, MissingPathFailsWithNoSuchFile) {
    kestro::test::TemporaryMachine machine;
    const km::Machine& saved = machine.builder().add(km::Shape::Kestro).save();
    struct statfs st;
    errno = 0;
    EXPECT_EQ(statfs((saved.volumeFolder(saved.volumes().front()) / "missing").c_str(), &st), -1);
    EXPECT_EQ(errno, ENOENT);
}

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
