// quillane on the dongle volume of the simulated machine, started as the user opens it: what it
// leaves running, starts, deletes and shows, read from the process table, the stand-ins'
// records and its own log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "bundle_identifiers.h"
#include "host_environment.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "mac_machine.h"

namespace {

namespace fs = std::filesystem;
using kestro::test::contains;
using kestro::test::waitUntil;

constexpr char kVolume[] = "ZIVE";

class StartAppTest : public testing::Test {
  protected:
    void TearDown() override {
        kestro::test::endMachineProcesses();
        ::unsetenv("KESTRO_ZRA_TYPE");
    }

    // A machine whose time runs at `timeFactor`, with a dongle of `shape` whose volume holds
    // the start app and the streaming application "Orbalo.app" beside it. The agent is
    // installed already (and not running) unless told otherwise, so the start app leaves it
    // alone.
    void plugDongle(const std::string& shape, double timeFactor, bool agentInstalled = true) {
        machine_.builder().timeFactor(timeFactor).save();
        home_ = kestro::machine::currentMachine()->homeFolder();
        if (agentInstalled) {
            kestro::test::installAgent(home_);
        }
        ASSERT_FALSE(kestro::test::plugWithTool(root(), shape, kVolume).empty());
        startApp_ = kestro::test::installStartApp(volume());
        kestro::test::installZraBundle(volume(), "Orbalo",
                                       std::string(mac::kZraBundleIdentifiers[0]));
    }

    // Later lines of zra.ini overwrite earlier keys.
    void configure(const std::string& lines) {
        std::ofstream(startApp_ / "Contents" / "Resources" / "zra.ini", std::ios::app)
            << "\n"
            << lines << "\n";
    }

    void startStartApp() {
        startAppRun_.emplace(startApp_ / "Contents" / "MacOS" / "quillane", log());
    }

    // Waits for the start app to end; `timeout` of host time.
    bool ended(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return waitUntil([&] { return startAppRun_->hasEnded(); }, timeout);
    }

    // A running application started from a bundle on the volume, serving its control socket.
    uint32_t startRunningApplication(const fs::path& bundle) {
        const uint32_t pid = kestro::test::startBundle(bundle);
        EXPECT_TRUE(waitUntil([] { return fs::exists(mac::controlSocketPath()); }));
        return pid;
    }

    // Waits until the streaming application started from "Orbalo.app" is in the process
    // table (it records its start a moment before its starter lists it).
    static bool applicationRuns() {
        return waitUntil([] { return !kestro::test::processesNamed("Orbalo").empty(); });
    }

    std::string fileText() const { return kestro::test::fileText(log()); }
    fs::path root() const { return machine_.root(); }
    fs::path volume() const { return root() / "Volumes" / kVolume; }
    fs::path log() const { return root() / "quillane.log"; }
    fs::path readyFlag() const { return home_ / ".Velmo" / "appRunning~"; }
    fs::path handOverFlag() const { return home_ / ".Velmo" / "kestroToZraFlag~"; }

    void createFlag(const fs::path& flag) const {
        fs::create_directories(flag.parent_path());
        std::ofstream{flag};
    }

    kestro::test::TemporaryMachine machine_;
    fs::path home_;
    fs::path startApp_;
    std::optional<kestro::test::RunningProgram> startAppRun_;
};

TEST_F(StartAppTest, ReadyFlagEndsTheWatchWithBothFlagsDeleted) {
    ASSERT_NO_FATAL_FAILURE(plugDongle("kestro-emea-vx20", 0.1));
    configure("zraAppName=Orbalo");
    startStartApp();
    ASSERT_TRUE(waitUntil([&] { return contains(log(), "check count = 4\n"); })) << fileText();
    ASSERT_TRUE(applicationRuns());
    createFlag(handOverFlag());
    createFlag(readyFlag());

    ASSERT_TRUE(ended()) << fileText();
    EXPECT_TRUE(
        contains(log(), "fileExistsAtPath, path = " + std::string(kestro::test::kMacHomeFolder) +
                            "/.Velmo/appRunning~"));
    EXPECT_FALSE(contains(log(), "cannot get response from ZRA"));
    EXPECT_FALSE(fs::exists(readyFlag()));
    EXPECT_FALSE(fs::exists(handOverFlag()));
    const auto starts = kestro::test::zraStarts(root());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, std::vector<std::string>{"ManualProtection"});
    // The splash, raised on the first tick and lowered on the second.
    std::vector<std::string> shown;
    for (const auto& event : kestro::test::recordedEvents(root() / "cocoa" / "events.jsonl")) {
        const std::string kind = event.value("event", "");
        if (kind == "image") {
            shown.push_back("image " + fs::path(event.value("path", "")).filename().string());
        } else if (kind == "windowLevel") {
            shown.push_back("level " + event.value("level", ""));
        }
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"image splash.png", "level floating", "level normal"}));
}

TEST_F(StartAppTest, WatchGivesUpAfterItsLimit) {
    ASSERT_NO_FATAL_FAILURE(plugDongle("kestro-emea-vx20", 0.01));
    configure("zraAppName=Orbalo");
    startStartApp();

    ASSERT_TRUE(ended()) << fileText();
    EXPECT_TRUE(contains(log(), "check count = 45\n"));
    EXPECT_FALSE(contains(log(), "check count = 46\n"));
    EXPECT_TRUE(contains(log(), "cannot get response from ZRA, auto closed"));
    EXPECT_EQ(kestro::test::zraStarts(root()).size(), 1u);
    EXPECT_TRUE(applicationRuns());
}

// The start app starts tarpex, which ends: after handing over (its flag created) the watch
// follows the streaming application until it ends; without the flag the watch ends at once.
struct HandOverCase {
    const char* name;
    bool handsOver;
};

class StartAppHandOverTest : public StartAppTest,
                             public testing::WithParamInterface<HandOverCase> {};

TEST_P(StartAppHandOverTest, WatchFollowsTarpexAndTheApplicationItStarted) {
    ASSERT_NO_FATAL_FAILURE(
        plugDongle("kestro-emea-vx20", 0.1));  // the default configuration starts "./tarpex.app"
    kestro::test::installWaitingBundle(volume(), "tarpex",
                                       std::string(mac::kTarpexBundleIdentifier));
    startStartApp();
    const std::string tarpexSeen = "appIdentifier = com.velmo.tarpex is running";
    ASSERT_TRUE(waitUntil([&] { return contains(log(), tarpexSeen); })) << fileText();

    const kestro::machine::ProcessTable table(*kestro::machine::currentMachine());
    uint32_t zra = 0;
    if (GetParam().handsOver) {
        createFlag(handOverFlag());
        zra = kestro::test::startBundle(volume() / "Orbalo.app");
    }
    for (const uint32_t tarpex : kestro::test::processesNamed("tarpex")) {
        table.terminate(tarpex);
    }
    if (GetParam().handsOver) {
        ASSERT_TRUE(waitUntil([&] {
            return !fs::exists(handOverFlag()) &&
                   contains(log(), "appIdentifier = com.velmo.orbalo is running");
        })) << fileText();
        EXPECT_FALSE(startAppRun_->hasEnded());
        table.terminate(zra);
    }

    ASSERT_TRUE(ended()) << fileText();
    EXPECT_TRUE(contains(log(), "cannot get response from ZRA, auto closed"));
    EXPECT_FALSE(contains(log(), "check count = 45\n"));
    EXPECT_EQ(contains(log(), "appIdentifier = com.velmo.orbalo is running"), GetParam().handsOver);
}

INSTANTIATE_TEST_SUITE_P(Tarpex, StartAppHandOverTest,
                         testing::Values(HandOverCase{"HandsOver", true},
                                         HandOverCase{"EndsWithoutHandingOver", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start-ups that end at once and start nothing: the streaming application that runs stays
// (type 3 on a Wi-Fi dongle, any type on a plain dongle), tarpex runs, or zra.ini is missing.
enum class Before { ZraRunning, TarpexRunning, ZraIniMissing };

struct QuitCase {
    const char* name;
    const char* shape;
    Before before;
    const char* type;  // of the running streaming application
    const char* expectedLog;
    bool asksType;
};

class StartAppQuitTest : public StartAppTest, public testing::WithParamInterface<QuitCase> {};

TEST_P(StartAppQuitTest, QuitsAtOnceAndStartsNothing) {
    const QuitCase& row = GetParam();
    // At machine time: the control socket's reply is awaited for a real second.
    plugDongle(row.shape, 1.0);
    createFlag(readyFlag());
    std::optional<uint32_t> running;
    if (row.before == Before::ZraRunning) {
        ::setenv("KESTRO_ZRA_TYPE", row.type, 1);
        running = startRunningApplication(volume() / "Orbalo.app");
    } else if (row.before == Before::TarpexRunning) {
        running = kestro::test::startBundle(kestro::test::installWaitingBundle(
            volume(), "tarpex", std::string(mac::kTarpexBundleIdentifier)));
    } else {
        fs::remove(startApp_ / "Contents" / "Resources" / "zra.ini");
    }
    const size_t startsBefore = kestro::test::zraStarts(root()).size();
    startStartApp();

    ASSERT_TRUE(ended()) << fileText();
    EXPECT_TRUE(contains(log(), row.expectedLog)) << fileText();
    EXPECT_EQ(contains(log(), "getcurrentZRAType : KestroDet_GetZRAType : type = "), row.asksType);
    EXPECT_FALSE(contains(log(), "check count"));
    EXPECT_EQ(kestro::test::zraStarts(root()).size(), startsBefore);
    EXPECT_EQ(kestro::test::zraCloses(root()), 0u);
    EXPECT_TRUE(fs::exists(readyFlag()));  // left as it was
    if (running) {
        EXPECT_TRUE(kestro::test::isRunning(*running));
    }
    const auto alerts = kestro::test::shownAlerts(root());
    if (row.before == Before::ZraIniMissing) {
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(fs::path(alerts[0].value("icon", "")).filename(), "Warning_128x128.png");
        EXPECT_EQ(alerts[0].value("message", ""), "The application cannot be started.");
        EXPECT_EQ(alerts[0]["buttons"], nlohmann::json::array({"Ok"}));
    } else {
        EXPECT_TRUE(alerts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Running, StartAppQuitTest,
    testing::Values(QuitCase{"Vx20KeepsTypeThree", "kestro-emea-vx20", Before::ZraRunning, "3",
                             "ZRA2 is running, auto closed ", true},
                    QuitCase{"PlainDongleNeverAsks", "kestro", Before::ZraRunning, "0",
                             "ZRA2 is running, auto closed ", false},
                    QuitCase{"TarpexRunning", "kestro-emea-vx20", Before::TarpexRunning, "",
                             "tarpex is running, auto closed ", false},
                    QuitCase{"ZraIniMissing", "kestro-emea-vx20", Before::ZraIniMissing, "",
                             "ini file lost, close app.", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartAppTest, RunningApplicationOfAnotherTypeIsClosedAndStartedAnew) {
    ASSERT_NO_FATAL_FAILURE(plugDongle("kestro-emea-vx20", 0.1));
    configure("zraAppName=Orbalo");
    ::setenv("KESTRO_ZRA_TYPE", "0", 1);
    startRunningApplication(volume() / "Orbalo.app");
    startStartApp();
    ASSERT_TRUE(waitUntil([&] { return kestro::test::zraStarts(root()).size() == 2; }))
        << fileText();
    ASSERT_TRUE(applicationRuns());
    createFlag(readyFlag());

    ASSERT_TRUE(ended()) << fileText();
    EXPECT_TRUE(contains(log(), "getcurrentZRAType : KestroDet_GetZRAType : type = 0"));
    // Asked to close and then terminated by its identifier, whichever ends it first.
    EXPECT_FALSE(contains(log(), "sendCmdtoCloseZRA : failed"));
    // The table hands the machine pid on; the host process tells the first one apart.
    const auto first = kestro::machine::HostProcess::of(kestro::test::zraStarts(root())[0].pid);
    EXPECT_TRUE(!first || !first->isRunning());
    EXPECT_EQ(kestro::test::zraStarts(root())[1].arguments,
              std::vector<std::string>{"ManualProtection"});
    EXPECT_TRUE(contains(log(), "fileExistsAtPath"));
}

// The agent and its launch-agent property list installed into the home folder: missing,
// older (three parts or two), or current; a first-generation Wi-Fi dongle also gets
// KestroPath.ini naming the start app.
struct InstallCase {
    const char* name;
    const char* installedVersion;  // null: nothing installed
    bool oldAgentRuns;
    bool installs;  // the property list and the agent are (re)placed and the agent launched
};

class AgentInstallTest : public StartAppTest, public testing::WithParamInterface<InstallCase> {
  protected:
    fs::path installedList() const {
        return home_ / "Library" / "LaunchAgents" / "com.velmo.pellwick.plist";
    }
    fs::path installedAgent() const { return home_ / "Library" / "Velmo" / "Pellwick.app"; }
    static fs::path agentProgram(const fs::path& bundle) {
        return bundle / "Contents" / "MacOS" / "Pellwick";
    }
};

TEST_P(AgentInstallTest, InstallsTheAgentWhenMissingOrOlder) {
    const InstallCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(plugDongle("kestro-ww-vx10", 0.01, row.installedVersion != nullptr));
    std::optional<uint32_t> oldAgent;
    if (row.installedVersion != nullptr) {
        std::string list = kestro::test::fileText(installedList());
        list.replace(list.find("1.1.0"), 5, row.installedVersion);
        std::ofstream(installedList()) << list;
        // An agent of the older kind: a program named Pellwick that only waits.
        fs::remove_all(installedAgent());
        kestro::test::installWaitingBundle(installedAgent().parent_path(), "Pellwick",
                                           std::string(mac::kPellwickBundleIdentifier));
        if (row.oldAgentRuns) {
            oldAgent = kestro::test::startBundle(installedAgent());
        }
    }
    const std::string listBefore = kestro::test::fileText(installedList());
    const std::string agentBefore = kestro::test::fileText(agentProgram(installedAgent()));
    const fs::path shippedList = startApp_ / "Contents" / "Resources" / "com.velmo.pellwick.plist";
    const std::string shippedBefore = kestro::test::fileText(shippedList);
    startStartApp();
    ASSERT_TRUE(ended()) << fileText();

    const std::string list = kestro::test::fileText(installedList());
    const std::string agent = kestro::test::fileText(agentProgram(installedAgent()));
    const auto opened = kestro::test::openedApplications(root());
    const auto launches =
        std::count(opened.begin(), opened.end(),
                   std::string(kestro::test::kMacHomeFolder) + "/Library/Velmo/Pellwick.app");
    EXPECT_EQ(kestro::test::fileText(shippedList), shippedBefore);
    EXPECT_EQ(kestro::test::fileText(volume() / ".Configure" / "KestroPath.ini"),
              "Launch Velmo.app");
    if (!row.installs) {
        EXPECT_EQ(list, listBefore);
        EXPECT_EQ(agent, agentBefore);
        EXPECT_EQ(launches, 0);
        return;
    }
    EXPECT_NE(list.find("<string>1.1.0</string>"), std::string::npos) << list;
    EXPECT_NE(list.find("<string>" + std::string(kestro::test::kMacHomeFolder) +
                        "/Library/Velmo/Pellwick.app/Contents/MacOS/Pellwick</string>"),
              std::string::npos)
        << list;
    EXPECT_EQ(list.find("/Users/brovant"), std::string::npos) << list;
    EXPECT_EQ(fs::status(installedList()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_EQ(agent, kestro::test::fileText(agentProgram(fs::path(KESTRO_MAC_BUNDLES) /
                                                         "Launch Velmo.app" / "Contents" /
                                                         "Resources" / "Pellwick.app")));
    EXPECT_EQ(launches, 1);
    if (oldAgent) {
        EXPECT_TRUE(contains(log(), "call kill process"));
    }
    ASSERT_TRUE(waitUntil([] { return !kestro::test::processesNamed("Pellwick").empty(); }));
    // At the next login the installed list starts the agent, its output in the named file.
    kestro::test::endMachineProcesses();
    kestro::test::logIn();
    EXPECT_TRUE(waitUntil([&] {
        return contains(home_ / "Library" / "Velmo" / "pellwick.log", "Starting run loop.");
    }));
}

INSTANTIATE_TEST_SUITE_P(Versions, AgentInstallTest,
                         testing::Values(InstallCase{"FirstInstall", nullptr, false, true},
                                         InstallCase{"OlderVersion", "1.0.9", true, true},
                                         InstallCase{"TwoPartVersion", "1.2", false, true},
                                         InstallCase{"SameVersion", "1.1.0", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
