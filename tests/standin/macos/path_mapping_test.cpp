// Where the macOS paths of the programs lie on this host, and back.
#include "kestro_macos/path_mapping.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kestro/machine/current_machine.h"
#include "kestro_test/temporary_machine.h"

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;
using kestro::macos::toHostPath;
using kestro::macos::toMacPath;

// Checks the conversion between macOS paths and host paths in both directions, first over a table
// of paths and then for two special states of the machine. The conversions take no machine
// argument, so each test sets the scene beforehand: the fixture saves a machine with one plugged
// device, the unplug test saves a changed description, and the last test removes the environment
// variable. A path that has no place in the machine is expected to come back unchanged.
struct MappingCase {
    const char* name;
    const char* macPath;
    const char* machineRelative;  // the host path inside the machine folder; null: not mapped
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.macPath;
}

class PathMappingTest : public ::testing::TestWithParam<MappingCase> {
  protected:
    // The volume and the home folder can only be mapped once the machine is saved, so this comes
    // before any conversion.
    void SetUp() override { machine_.builder().add(km::Shape::Kestro).save(); }

    kestro::test::TemporaryMachine machine_;
};

TEST_P(PathMappingTest, MacPathAndHostPathNameTheSamePlace) {
    const MappingCase& c = GetParam();
    // With a null machineRelative the expected host path is the macOS path itself, as for
    // "/tmp/x". The other rows must not start with a slash, since joining an absolute path would
    // drop the machine's root.
    const fs::path host =
        c.machineRelative == nullptr ? fs::path(c.macPath) : machine_.root() / c.machineRelative;
    EXPECT_EQ(toHostPath(c.macPath), host);
    EXPECT_EQ(toMacPath(host), c.macPath);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathMappingTest,
    ::testing::Values(
        MappingCase{"MountFolder", "/Volumes", "Volumes"},
        MappingCase{"Volume", "/Volumes/KESTRO", "Volumes/KESTRO"},
        MappingCase{"FileOnAVolume", "/Volumes/KESTRO/a b/c.app", "Volumes/KESTRO/a b/c.app"},
        MappingCase{"HomeFolder", "/Users/kestro", "C/Users/kestro"},
        MappingCase{"FileAtHome", "/Users/kestro/.Velmo/x", "C/Users/kestro/.Velmo/x"},
        MappingCase{"VolumeNotMounted", "/Volumes/OTHER/x", nullptr},
        MappingCase{"NameThatOnlyStartsLikeAFolder", "/VolumesX/KESTRO", nullptr},
        MappingCase{"OtherFolder", "/tmp/x", nullptr},
        MappingCase{"RelativePath", "Volumes/KESTRO", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// An unplugged volume is gone from "/Volumes" even while its folder stays in the machine.
TEST(PathMappingUnplugTest, UnpluggedVolumeNamesNothing) {
    kestro::test::TemporaryMachine machine;
    machine.builder().add(km::Shape::Kestro).save();
    const fs::path folder = machine.root() / "Volumes" / "KESTRO";
    ASSERT_EQ(toHostPath("/Volumes/KESTRO/x"), folder / "x");

    // The change is made on a second copy loaded from disk, so the conversion can learn of it only
    // from what save() writes.
    km::Machine description = km::Machine::load(machine.root());
    ASSERT_TRUE(description.removePlugged(machine.builder().plugged().back().plugId));
    description.save();

    // The same call gave a folder of the machine before the unplugging, so an answer remembered
    // from then would fail here.
    EXPECT_EQ(toHostPath("/Volumes/KESTRO/x"), fs::path("/Volumes/KESTRO/x"));
    EXPECT_TRUE(fs::exists(folder));
}

TEST(PathMappingWithoutMachineTest, EveryPathStaysAsItIs) {
    ::unsetenv(km::kMachineVariable);
    // If a machine were still in effect, the two paths below would be mapped into it.
    ASSERT_FALSE(km::currentMachine()->hasFolder());
    EXPECT_EQ(toHostPath("/Volumes/KESTRO/x"), fs::path("/Volumes/KESTRO/x"));
    EXPECT_EQ(toMacPath("/Users/kestro"), "/Users/kestro");
}

}  // namespace
