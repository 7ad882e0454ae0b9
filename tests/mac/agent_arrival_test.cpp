// pellwick running as a process of the simulated machine, started at login from its installed
// launch-agent property list: dongles plugged with kestro-machine make it open the start app on
// the volume of the device that arrived, or the KestroOne application in the home folder.
#include <gtest/gtest.h>

#include <fstream>

#include "bundle_identifiers.h"
#include "host_environment.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro/machine/topology.h"
#include "mac_machine.h"

namespace {

namespace fs = std::filesystem;
using kestro::test::contains;
using kestro::test::openedApplications;
using kestro::test::waitUntil;
using Paths = std::vector<std::string>;

class AgentTest : public testing::Test {
  protected:
    void SetUp() override {
        machine_.builder().timeFactor(0.01).save();
        home_ = kestro::machine::currentMachine()->homeFolder();
        kestro::test::installAgent(home_);
    }
    void TearDown() override {
        kestro::test::endMachineProcesses();
        ::unsetenv("KESTRO_ZRA_TYPE");
    }

    // The user logs in; the agent runs once it serves its run loop.
    void logIn() {
        kestro::test::logIn();
        ASSERT_TRUE(waitUntil([&] { return contains(agentLog(), "Starting run loop."); }))
            << agentText();
    }

    std::string plug(const std::string& shape, const std::string& volumeName) {
        return kestro::test::plugWithTool(root(), shape, volumeName);
    }

    // A start app on the volume that only waits once opened; its macOS path.
    std::string installStartAppOn(const std::string& volumeName, const std::string& folder = "") {
        const fs::path bundle = kestro::test::installWaitingBundle(
            volume(volumeName) / folder, "Launch Velmo", "com.velmo.quillane");
        return "/Volumes/" + volumeName + "/" + (folder.empty() ? "" : folder + "/") +
               "Launch Velmo.app";
    }

    // Waits until the agent has opened `count` applications.
    bool opened(size_t count) {
        return waitUntil([&] { return openedApplications(root()).size() >= count; },
                         std::chrono::seconds(20));
    }

    fs::path root() const { return machine_.root(); }
    fs::path volume(const std::string& name) const { return root() / "Volumes" / name; }
    // The launch-agent property list sends the agent's output there.
    fs::path agentLog() const { return home_ / "Library" / "Velmo" / "pellwick.log"; }
    std::string agentText() const { return kestro::test::fileText(agentLog()); }

    kestro::test::TemporaryMachine machine_;
    fs::path home_;
};

TEST_F(AgentTest, ArrivalOpensTheStartAppWhichStartsTheApplication) {
    // What the dongle's volume holds: the start app, configured to start the streaming
    // application that lies beside it.
    const fs::path volume = root() / "Volumes" / "ZIVE";
    const fs::path startApp = kestro::test::installStartApp(volume);
    std::ofstream(startApp / "Contents" / "Resources" / "zra.ini", std::ios::app)
        << "\nzraAppName=Orbalo\n";
    kestro::test::installZraBundle(volume, "Orbalo", std::string(mac::kZraBundleIdentifiers[0]));
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_FALSE(plug("kestro-emea-vx20", "ZIVE").empty());

    ASSERT_TRUE(waitUntil([&] { return !kestro::test::zraStarts(root()).empty(); },
                          std::chrono::seconds(30)))
        << agentText();
    ASSERT_TRUE(waitUntil([] { return !kestro::test::processesNamed("Orbalo").empty(); }));
    const auto starts = kestro::test::zraStarts(root());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, std::vector<std::string>{"ManualProtection"});
    EXPECT_EQ(openedApplications(root()).front(), "/Volumes/ZIVE/Launch Velmo.app");
}

TEST_F(AgentTest, KestroOnePresentAtStartOpensTheKestroOneApplication) {
    plug("kestro-one-vx25", "");
    kestro::test::installZraBundle(home_ / ".Velmo" / "kestroOneZra", "KestroOne",
                                   std::string(mac::kZraBundleIdentifiers[2]));
    ASSERT_NO_FATAL_FAILURE(logIn());

    ASSERT_TRUE(opened(1)) << agentText();
    EXPECT_TRUE(contains(agentLog(), "DeviceAddedForKestroOne in."));
    EXPECT_EQ(openedApplications(root()), Paths{std::string(kestro::test::kMacHomeFolder) +
                                                "/.Velmo/kestroOneZra/KestroOne.app"});
    ASSERT_TRUE(waitUntil([&] { return kestro::test::zraStarts(root()).size() == 1; }));
    ASSERT_TRUE(waitUntil([] { return !kestro::test::processesNamed("KestroOne").empty(); }));
    EXPECT_TRUE(kestro::test::zraStarts(root())[0].arguments.empty());
}

TEST_F(AgentTest, NothingIsOpenedWhileTheUpdateToolRuns) {
    const uint32_t updateTool = kestro::test::startBundle(kestro::test::installWaitingBundle(
        home_ / "Applications", "mendor", std::string(mac::kUpdateToolBundleIdentifier)));
    ASSERT_NO_FATAL_FAILURE(logIn());
    const std::string first = plug("kestro-emea-vx20", "FIRST");
    installStartAppOn("FIRST");
    ASSERT_TRUE(waitUntil([&] { return contains(agentLog(), "mountPath = /Volumes/FIRST"); }))
        << agentText();
    // Its removal is still heard.
    ASSERT_EQ(std::system(("'" + std::string(KESTRO_MACHINE_TOOL) + "' unplug '" + root().string() +
                           "' " + first)
                              .c_str()),
              0);
    ASSERT_TRUE(waitUntil([&] { return contains(agentLog(), "Device removed."); })) << agentText();

    // Once the update tool has ended, the next arrival opens its start app: the first one
    // opened nothing.
    kestro::machine::ProcessTable(*kestro::machine::currentMachine()).terminate(updateTool);
    const std::string second = installStartAppOn("SECOND");
    plug("kestro-emea-vx20", "SECOND");
    ASSERT_TRUE(opened(1)) << agentText();
    EXPECT_EQ(openedApplications(root()), Paths{second});
}

// A dongle arrives while a streaming application runs: a Wi-Fi dongle asks it for its type
// and, unless it is to stay (type 3), asks it to close and opens the start app; a plain
// dongle leaves it alone and asks it nothing.
struct RunningCase {
    const char* name;
    const char* shape;
    const char* type;  // of the running application
    bool asksType;
    bool replaces;  // asked to close, and the start app opened
};

class AgentRunningApplicationTest : public AgentTest,
                                    public testing::WithParamInterface<RunningCase> {};

TEST_P(AgentRunningApplicationTest, OnlyAWifiDongleReplacesAnApplicationNotToStay) {
    const RunningCase& row = GetParam();
    ::setenv("KESTRO_ZRA_TYPE", row.type, 1);
    // A second of product time to answer the control socket, at any speed of this machine.
    machine_.builder().timeFactor(1.0).save();
    const uint32_t running = kestro::test::startBundle(kestro::test::installZraBundle(
        home_ / "Applications", "Orbalo", std::string(mac::kZraBundleIdentifiers[0])));
    ASSERT_TRUE(waitUntil([] { return fs::exists(mac::controlSocketPath()); }));
    ASSERT_NO_FATAL_FAILURE(logIn());
    const std::string startApp = installStartAppOn("ZIVE");
    plug(row.shape, "ZIVE");
    ASSERT_TRUE(waitUntil([&] { return contains(agentLog(), "mountPath = /Volumes/ZIVE"); }))
        << agentText();
    // A KestroOne without its application, plugged while the dongle's arrival is handled, is
    // handled after it: once it is, the dongle's arrival has done all it was going to do.
    plug("kestro-one-vx25", "");
    ASSERT_TRUE(waitUntil([&] { return contains(agentLog(), "DeviceAddedForKestroOne in."); },
                          std::chrono::seconds(20)))
        << agentText();

    EXPECT_EQ(contains(agentLog(), "KestroDet_GetZRAType : type = "), row.asksType);
    EXPECT_EQ(openedApplications(root()), row.replaces ? Paths{startApp} : Paths{});
    if (row.replaces) {
        // The application records the request it took as it ends.
        EXPECT_TRUE(waitUntil([&] { return kestro::test::zraCloses(root()) == 1; }));
    } else {
        EXPECT_EQ(kestro::test::zraCloses(root()), 0u);
        EXPECT_TRUE(kestro::test::isRunning(running));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, AgentRunningApplicationTest,
    testing::Values(RunningCase{"WifiDongleLeavesTypeThree", "kestro-emea-vx20", "3", true, false},
                    RunningCase{"WifiDongleReplacesAnotherType", "kestro-emea-vx20", "0", true,
                                true},
                    RunningCase{"PlainDongleLeavesItAlone", "kestro", "0", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With one dongle in place, a second arrives: its own volume's start app is opened, though the
// first volume is listed first.
TEST_F(AgentTest, SecondDongleOpensTheStartAppOnItsOwnVolume) {
    const std::string first = installStartAppOn("AAA");
    plug("kestro-emea-vx20", "AAA");
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(opened(1)) << agentText();
    const std::string second = installStartAppOn("BBB");
    plug("kestro-emea-vx20", "BBB");

    ASSERT_TRUE(opened(2)) << agentText();
    EXPECT_EQ(openedApplications(root()), (Paths{first, second}));
}

TEST_F(AgentTest, DongleWhoseVolumeNeverAppearsOpensNothing) {
    const std::string first = installStartAppOn("AAA");
    plug("kestro-emea-vx20", "AAA");
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(opened(1)) << agentText();
    // A second dongle whose volume is not mounted: only the first volume is listed.
    {
        auto machine = kestro::machine::Machine::load(root());
        kestro::machine::plug(machine, kestro::machine::Shape::KestroEmeaVx20,
                              {.volume = "UNMOUNTED"});
        fs::remove_all(volume("UNMOUNTED"));
        machine.save();
    }
    ASSERT_TRUE(waitUntil([&] {
        return contains(agentLog(), "give up to getUSBMountPoint10_11() after 15 seconds");
    })) << agentText();
    EXPECT_TRUE(contains(agentLog(), "before NSString getUSBMountPoint10_11(), c = 16\n"));

    // A third dongle after it is opened: the second one opened nothing.
    const std::string third = installStartAppOn("CCC");
    plug("kestro-emea-vx20", "CCC");
    ASSERT_TRUE(opened(2)) << agentText();
    EXPECT_EQ(openedApplications(root()), (Paths{first, third}));
}

// KestroPath.ini names the start app to open; a path that leaves the volume, names no bundle
// or leads out through a link opens nothing.
struct KestroPathCase {
    const char* name;
    const char* content;
    bool opens;
};

class AgentKestroPathTest : public AgentTest, public testing::WithParamInterface<KestroPathCase> {};

TEST_P(AgentKestroPathTest, OpensOnlyABundleInsideTheVolume) {
    const KestroPathCase& row = GetParam();
    const fs::path dongle = volume("DONGLE");
    installStartAppOn("DONGLE", "Apps");
    kestro::test::installWaitingBundle(dongle / "Tools", "Plain", "com.velmo.plain");
    fs::rename(dongle / "Tools" / "Plain.app", dongle / "Tools" / "Plain");
    kestro::test::installWaitingBundle(root() / "outside", "Evil", "com.velmo.evil");
    fs::create_directory_symlink(root() / "outside" / "Evil.app", dongle / "Link.app");
    fs::create_directories(dongle / ".Configure");
    std::ofstream(dongle / ".Configure" / "KestroPath.ini") << row.content;
    ASSERT_NO_FATAL_FAILURE(logIn());
    plug("kestro", "DONGLE");
    // A dongle plugged afterwards is handled after the first: once its start app is open, the
    // first arrival has opened what it was going to open.
    const std::string marker = installStartAppOn("MARKER");
    plug("kestro", "MARKER");

    ASSERT_TRUE(waitUntil([&] {
        const auto paths = openedApplications(root());
        return std::find(paths.begin(), paths.end(), marker) != paths.end();
    })) << agentText();
    Paths expected;
    if (row.opens) {
        expected.push_back(std::string("/Volumes/DONGLE/") + row.content);
    }
    expected.push_back(marker);
    EXPECT_EQ(openedApplications(root()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AgentKestroPathTest,
    testing::Values(KestroPathCase{"InsideTheVolume", "Apps/Launch Velmo.app", true},
                    KestroPathCase{"OutsideTheVolume", "../../outside/Evil.app", false},
                    KestroPathCase{"NotABundle", "Tools/Plain", false},
                    KestroPathCase{"ThroughALink", "Link.app", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
