/*
 * Checks the device tree of simulated machines: where disks, HID interfaces and hubs sit, what
 * they carry, and how the tree changes on unplug, restart, save and load. Tests describe devices
 * to a MachineBuilder with add() and take the resulting Machine from save(). The builder's
 * plugged() then gives, in the order of the add() calls, the ids of the nodes that belong to each
 * device. Tests look those ids up with find() or climb from them with ancestor(), so a change in
 * the shape of the tree shows up as a wrong depth or a wrong node kind.
 */
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;

namespace {

// The node `steps` parents above `id`, or null.
const km::Node* ancestor(const km::Machine& machine, const std::string& id, int steps) {
    // An unknown id gives null at once and a null parent ends the climb early, because the loop
    // tests the pointer before it is dereferenced. With 0 steps the result is the node itself.
    const km::Node* node = machine.find(id);
    for (int i = 0; i < steps && node != nullptr; ++i) {
        node = machine.parentOf(*node);
    }
    return node;
}

// Both depths count parent steps to the same node. For {KestroWwVx10, 2, 3} the disk reaches it
// after two steps and a HID interface after three, so the HID nodes lie one level deeper than the
// disk.
struct DepthCase {
    km::Shape shape;
    int diskDepth;
    int hidDepth;
};

class DongleDepthTest : public ::testing::TestWithParam<DepthCase> {};

// The disk and every HID interface of a dongle meet in one ancestor at the depths the HID
// searches climb.
TEST_P(DongleDepthTest, DiskAndHidInterfacesShareTheirAncestor) {
    kestro::test::TemporaryFolder folder;
    km::MachineBuilder builder(folder.path());
    builder.add(GetParam().shape, {.drive = "E:"});
    const km::Machine& machine = builder.save();
    const km::PlugResult& dongle = builder.plugged().front();

    const km::Node* anchor = ancestor(machine, dongle.diskId, GetParam().diskDepth);
    // Has to stop the test: if the disk's climb ended in null, a HID climb that also ended in null
    // would compare equal below and the test would pass without a shared ancestor.
    ASSERT_NE(anchor, nullptr);
    // Pins the number of interfaces, since an empty list would let the loop below pass without
    // comparing a node.
    ASSERT_EQ(dongle.hidIds.size(), GetParam().shape == km::Shape::Kestro ? 1u : 2u);
    for (const std::string& hid : dongle.hidIds) {
        EXPECT_EQ(ancestor(machine, hid, GetParam().hidDepth), anchor) << hid;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DongleDepthTest,
                         ::testing::Values(DepthCase{km::Shape::Kestro, 2, 2},
                                           DepthCase{km::Shape::KestroWwVx10, 2, 3},
                                           DepthCase{km::Shape::KestroEmeaVx10, 2, 3},
                                           DepthCase{km::Shape::KestroLaVx10, 2, 3},
                                           DepthCase{km::Shape::KestroWwVx20, 2, 2},
                                           DepthCase{km::Shape::KestroEmeaVx20, 2, 2},
                                           DepthCase{km::Shape::KestroLaVx20, 2, 2}),
                         [](const auto& info) {
                             std::string name = km::shapeName(info.param.shape);
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so a shape name of the form "a-b" is registered as
                             // "a_b".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(TopologyTest, HidInterfacesCarryReportLengthsAndInterfaceNumbers) {
    kestro::test::TemporaryFolder folder;
    km::MachineBuilder builder(folder.path());
    // The first device gets a drive and a serial, the second neither, which is what the serial and
    // disk checks below tell apart.
    builder.add(km::Shape::KestroEmeaVx20, {.drive = "E:", .serial = "SER1"})
        .add(km::Shape::KestroOneVx25);
    const km::Machine& machine = builder.save();

    // The position in hidIds matters: index 0 is the keypad interface and index 1 the Wi-Fi
    // interface.
    const km::Node* keypad = machine.find(builder.plugged()[0].hidIds[0]);
    const km::Node* wifi = machine.find(builder.plugged()[0].hidIds[1]);
    EXPECT_EQ(keypad->inputReportLength, 16u);
    EXPECT_EQ(wifi->outputReportLength, 2048u);
    EXPECT_EQ(wifi->productId, 0xE013);
    // Windows writes the interface number of a composite device into the path as "mi_" and two
    // digits, so this pins the Wi-Fi interface to number 2.
    EXPECT_NE(wifi->hidPath.find("&mi_02#"), std::string::npos) << wifi->hidPath;
    EXPECT_EQ(wifi->serial, "SER1");
    const km::Node* one = machine.find(builder.plugged()[1].hidIds[1]);
    EXPECT_EQ(one->productId, 0xE015);
    // A device without storage still has an entry in plugged(); its disk id is an empty string.
    EXPECT_TRUE(builder.plugged()[1].diskId.empty());
}

TEST(TopologyTest, ExternalHubsAreWalkedThroughToTheDevice) {
    kestro::test::TemporaryFolder folder;
    km::MachineBuilder builder(folder.path());
    // Two external hubs give the chain disk, device, inner hub, outer hub, root hub, host
    // controller.
    builder.add(km::Shape::UsbStick, {.drive = "F:", .behindHubs = 2});
    const km::Machine& machine = builder.save();

    const km::Node* device = ancestor(machine, builder.plugged()[0].diskId, 1);
    // The climbs restart from the device, so 1, 2 and 3 steps name the hubs from the device
    // outwards.
    const km::Node* innerHub = ancestor(machine, device->id, 1);
    const km::Node* outerHub = ancestor(machine, device->id, 2);
    const km::Node* rootHub = ancestor(machine, device->id, 3);
    EXPECT_EQ(innerHub->kind, km::NodeKind::Hub);
    EXPECT_EQ(outerHub->kind, km::NodeKind::Hub);
    // The root hub is recognised by its parent. With one external hub too few or too many in the
    // chain, the third step would land on a node whose parent is not the controller.
    EXPECT_EQ(machine.parentOf(*rootHub)->kind, km::NodeKind::HostController);
    EXPECT_FALSE(innerHub->hubName.empty());
}

TEST(TopologyTest, EqualIdsGetDistinctPortsKeysAndDrives) {
    kestro::test::TemporaryFolder folder;
    km::MachineBuilder builder(folder.path());
    // Both sticks have the same shape and therefore the same product id; drive and serial are what
    // the caller sets differently.
    builder.add(km::Shape::UsbStick, {.drive = "E:", .serial = "SAME"})
        .add(km::Shape::UsbStick, {.drive = "F:", .serial = "OTHER"});
    const km::Machine& machine = builder.save();

    const km::Node* first = ancestor(machine, builder.plugged()[0].diskId, 1);
    const km::Node* second = ancestor(machine, builder.plugged()[1].diskId, 1);
    EXPECT_EQ(first->productId, second->productId);
    EXPECT_NE(first->driverKey, second->driverKey);
    EXPECT_NE(first->port, second->port);
    // The lookup passes a lowercase letter for the drive added as "F:", so this also checks that
    // case does not matter.
    EXPECT_EQ(machine.volumeByDrive('f')->diskId, builder.plugged()[1].diskId);
}

TEST(TopologyTest, RefusesTakenDrivesAndVolumesOnStoragelessDevices) {
    kestro::test::TemporaryFolder folder;
    km::MachineBuilder builder(folder.path());
    builder.add(km::Shape::Kestro, {.drive = "E:"});
    // Clashes with "E:" above although the case differs.
    EXPECT_THROW(builder.add(km::Shape::UsbStick, {.drive = "e:"}), std::invalid_argument);
    // The letter G is free here; the refusal comes from the shape, which has no storage to carry a
    // volume.
    EXPECT_THROW(builder.add(km::Shape::KestroOneVx15, {.drive = "G:"}), std::invalid_argument);
    // A digit is not a drive letter, and C: is refused below although no device in this test took
    // it.
    EXPECT_THROW(builder.add(km::Shape::UsbStick, {.drive = "1:"}), std::invalid_argument);
    EXPECT_THROW(builder.add(km::Shape::UsbStick, {.drive = "C:"}), std::invalid_argument);
}

TEST(TopologyTest, UnplugRemovesTheDeviceAndItsVolumeButKeepsTheFiles) {
    kestro::test::TemporaryMachine machineFolder;
    auto& builder = machineFolder.builder();
    builder.add(km::Shape::KestroWwVx10, {.drive = "E:", .volume = "DONGLE"});
    // A copy, so the removal below changes this object and leaves the builder's record of plugged
    // ids usable.
    km::Machine machine = builder.save();
    // The path has to be taken before the unplug, because the volume it is derived from is gone
    // afterwards.
    const auto folder = machine.volumeFolder(machine.volumes().front());
    ASSERT_TRUE(std::filesystem::is_directory(folder));

    ASSERT_TRUE(machine.removePlugged(builder.plugged()[0].plugId));
    // Writes the removal to disk; the reload below would otherwise still find the device.
    machine.save();
    const auto reloaded = km::currentMachine();
    EXPECT_TRUE(reloaded->volumes().empty());
    // Nodes that came with a plugged device carry its plug id, so an empty plugId on every
    // remaining node means that no part of the device was left behind.
    EXPECT_TRUE(std::none_of(reloaded->nodes().begin(), reloaded->nodes().end(),
                             [](const km::Node& node) { return !node.plugId.empty(); }));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // An id that was never plugged is answered with false, not with an exception.
    EXPECT_FALSE(machine.removePlugged("n999"));
}

struct RestartCase {
    km::Shape shape;
    bool volumeLeaves;  // the storage is part of the device that holds the Wi-Fi interface
};

class DeviceRestartTest : public ::testing::TestWithParam<RestartCase> {};

// A device that restarts leaves with everything below it and comes back as it was; a storage
// device of its own (behind the dongle's hub) stays.
TEST_P(DeviceRestartTest, DeviceOfTheWifiInterfaceLeavesAndReturnsWhole) {
    kestro::test::TemporaryFolder folder;
    km::MachineBuilder builder(folder.path());
    // Added first so that F: is at the front of the volumes in both cases and the dongle is at the
    // back of plugged().
    builder.add(km::Shape::UsbStick, {.drive = "F:"});
    builder.add(GetParam().shape, {.drive = "E:"});
    km::Machine machine = builder.save();
    // A full copy taken before the removal, as the reference for the state after the return.
    const km::Machine before = machine;
    const km::PlugResult& dongle = builder.plugged().back();
    const std::string wifi = dongle.hidIds.back();

    auto departed = machine.removeDeviceOf(wifi);
    ASSERT_TRUE(departed.has_value());
    for (const std::string& hid : dongle.hidIds) {
        EXPECT_EQ(machine.find(hid), nullptr) << hid;
    }
    // The list of departed nodes starts with the device itself, the top of the removed subtree.
    EXPECT_EQ(departed->nodes.front().kind, km::NodeKind::UsbDevice);
    EXPECT_EQ(machine.find(dongle.diskId) == nullptr, GetParam().volumeLeaves);
    // The stick and the dongle make two volumes; one remains when the storage leaves with the
    // Wi-Fi device, as for KestroEmeaVx20.
    EXPECT_EQ(machine.volumes().size(), GetParam().volumeLeaves ? 1u : 2u);
    EXPECT_EQ(machine.volumes().front().drive, "F:");
    // The id no longer names a node, so a second removal has no device to return.
    EXPECT_FALSE(machine.removeDeviceOf(wifi).has_value());

    machine.restore(*departed);
    machine.restore(*departed);  // a second return changes nothing
    // The sizes catch duplicates from the double restore, which the lookup by id below would not
    // notice.
    EXPECT_EQ(machine.nodes().size(), before.nodes().size());
    EXPECT_EQ(machine.volumes().size(), before.volumes().size());
    for (const km::Node& node : before.nodes()) {
        const km::Node* back = machine.find(node.id);
        ASSERT_NE(back, nullptr) << node.id;
        EXPECT_EQ(back->parent, node.parent);
        EXPECT_EQ(back->hidPath, node.hidPath);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeviceRestartTest,
                         ::testing::Values(RestartCase{km::Shape::KestroWwVx10, false},
                                           RestartCase{km::Shape::KestroEmeaVx20, true}),
                         [](const auto& info) {
                             std::string name = km::shapeName(info.param.shape);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(TopologyTest, DescriptionSurvivesSaveAndLoad) {
    kestro::test::TemporaryFolder folder;
    km::MachineBuilder builder(folder.path());
    builder.timeFactor(0.01).add(
        km::Shape::KestroLaVx20,
        {.drive = "E:", .withoutSerial = true, .firstLanguageFails = true});
    const km::Machine& saved = builder.save();
    const km::Machine loaded = km::Machine::load(folder.path());
    EXPECT_DOUBLE_EQ(loaded.timeFactor(), 0.01);
    // Stops the test on a mismatch, because the loop uses one index for both lists. Comparing by
    // position also requires that saving and loading keep the node order.
    ASSERT_EQ(loaded.nodes().size(), saved.nodes().size());
    for (size_t i = 0; i < saved.nodes().size(); ++i) {
        EXPECT_EQ(loaded.nodes()[i].instanceId, saved.nodes()[i].instanceId);
        EXPECT_EQ(loaded.nodes()[i].serial, saved.nodes()[i].serial);
        EXPECT_EQ(loaded.nodes()[i].firstLanguageFails, saved.nodes()[i].firstLanguageFails);
    }
    EXPECT_EQ(loaded.volumes().front().drive, "E:");
}

TEST(TopologyTest, DamagedDescriptionIsReportedNotGuessed) {
    kestro::test::TemporaryFolder folder;
    km::Machine::create(folder.path());
    // The temporary stream closes at the end of this statement, so the truncated JSON is on disk
    // before load() reads it.
    std::ofstream(folder.path() / "machine.json") << "{\"format\": 1, \"nodes\": [ {";
    EXPECT_THROW(km::Machine::load(folder.path()), std::runtime_error);
    EXPECT_THROW(km::Machine::load(folder.path() / "missing"), std::runtime_error);
}

}  // namespace
