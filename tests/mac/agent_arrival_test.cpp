// pellwick running as a process of the simulated machine, started as its launch agent would be:
// a dongle plugged with kestro-machine makes it open the start app on the dongle volume, which
// starts the streaming application stand-in with the exact argument list.
#include <gtest/gtest.h>

#include <fstream>

#include "bundle_identifiers.h"
#include "kestro/machine/current_machine.h"
#include "mac_machine.h"

namespace {

namespace fs = std::filesystem;
using kestro::test::fileText;

class AgentArrivalTest : public testing::Test {
  protected:
    void SetUp() override {
        machine_.builder().timeFactor(0.01).save();
        home_ = kestro::machine::currentMachine()->homeFolder();
        // The agent and its property list as a start app installed them before: current.
        const fs::path resources =
            fs::path(KESTRO_MAC_BUNDLES) / "Launch Velmo.app" / "Contents" / "Resources";
        fs::create_directories(home_ / "Library" / "Velmo");
        fs::copy(resources / "Pellwick.app", home_ / "Library" / "Velmo" / "Pellwick.app",
                 fs::copy_options::recursive);
        fs::create_directories(home_ / "Library" / "LaunchAgents");
        fs::copy_file(resources / "com.velmo.pellwick.plist",
                      home_ / "Library" / "LaunchAgents" / "com.velmo.pellwick.plist");
    }
    void TearDown() override { kestro::test::endMachineProcesses(); }

    void startAgent() {
        kestro::test::startWithLog(
            home_ / "Library" / "Velmo" / "Pellwick.app" / "Contents" / "MacOS" / "Pellwick",
            agentLog());
        ASSERT_TRUE(kestro::test::waitUntil(
            [&] { return fileText(agentLog()).find("Starting run loop.") != std::string::npos; }));
    }

    fs::path agentLog() const { return machine_.root() / "pellwick.log"; }

    kestro::test::TemporaryMachine machine_;
    fs::path home_;
};

TEST_F(AgentArrivalTest, ArrivalOpensTheStartAppWhichStartsTheApplication) {
    // What the dongle's volume holds: the start app, configured to start the streaming
    // application that lies beside it.
    const fs::path volume = machine_.root() / "Volumes" / "ZIVE";
    const fs::path startApp = kestro::test::installStartApp(volume);
    std::ofstream(startApp / "Contents" / "Resources" / "zra.ini", std::ios::app)
        << "\nzraAppName=Orbalo\n";
    kestro::test::installZraBundle(volume, "Orbalo", std::string(mac::kZraBundleIdentifiers[0]));
    startAgent();
    ASSERT_FALSE(kestro::test::plugWithTool(machine_.root(), "kestro-emea-vx20", "ZIVE").empty());

    ASSERT_TRUE(
        kestro::test::waitUntil([&] { return !kestro::test::zraStarts(machine_.root()).empty(); },
                                std::chrono::seconds(30)))
        << fileText(agentLog());
    const auto starts = kestro::test::zraStarts(machine_.root());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, std::vector<std::string>{"ManualProtection"});
    bool opened = false;
    for (const auto& event :
         kestro::test::recordedEvents(machine_.root() / "cocoa" / "events.jsonl")) {
        opened = opened || (event.value("event", "") == "launch" &&
                            event.value("path", "") == "/Volumes/ZIVE/Launch Velmo.app");
    }
    EXPECT_TRUE(opened);
}

}  // namespace
