// Host programs started for the simulated machine wait at a gate until the caller has recorded
// them, and a refused program never runs.
#include "kestro/machine/host_launch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "kestro_test/temporary_machine.h"

namespace {

namespace fs = std::filesystem;

// A program whose first deed is to leave a mark.
std::vector<std::string> markingProgram(const fs::path& mark) {
    return {"/bin/sh", "-c", "echo ran > \"$0\"", mark.string()};
}

// Whether `mark` appears within `limit`.
bool appears(const fs::path& mark, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(mark)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int exitCodeOf(int pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostLaunch, TheProgramRunsOnlyOnceAdmitted) {
    kestro::test::TemporaryFolder folder;
    const fs::path mark = folder.path() / "mark";
    bool ranBeforeAdmission = true;
    int error = 0;
    const auto pid = kestro::machine::spawnInOwnProcessGroup(
        markingProgram(mark), std::nullopt, error, [&](int) {
            // However long the caller takes to record it, the program has not started.
            ranBeforeAdmission = appears(mark, std::chrono::milliseconds(300));
            return true;
        });
    ASSERT_TRUE(pid.has_value()) << error;
    EXPECT_FALSE(ranBeforeAdmission);
    EXPECT_EQ(exitCodeOf(*pid), 0);
    EXPECT_TRUE(fs::exists(mark));
}

TEST(HostLaunch, ARefusedProgramNeverRuns) {
    kestro::test::TemporaryFolder folder;
    const fs::path mark = folder.path() / "mark";
    int error = 0;
    EXPECT_FALSE(kestro::machine::spawnInOwnProcessGroup(markingProgram(mark), std::nullopt, error,
                                                         [](int) { return false; }));
    EXPECT_EQ(error, ECANCELED);
    EXPECT_THROW(kestro::machine::spawnInOwnProcessGroup(
                     markingProgram(mark), std::nullopt, error,
                     [](int) -> bool { throw std::runtime_error("no table"); }),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(mark));
}

TEST(HostLaunch, AMissingProgramFailsAtOnce) {
    int error = 0;
    bool admitted = false;
    EXPECT_FALSE(kestro::machine::spawnInOwnProcessGroup(
        {"no-such-program-anywhere"}, std::nullopt, error, [&](int) { return admitted = true; }));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(admitted);
}

}  // namespace
