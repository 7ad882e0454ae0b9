// quillane on the dongle volume of the simulated machine, started as the user opens it: what it
// leaves running, starts, deletes and shows, read from the process table, the stand-ins'
// records and its own log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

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
        startAppRun_.emplace(startApp_ / "Contents" / "MacOS" / "quillane",
                             root() / "quillane.out");
    }

    // Waits for the start app to end; `timeout` of host time. The bound only catches a start app
    // that never ends: a run takes a few seconds, and on a busy machine (start app, agent and
    // copies under the sanitizers) it has taken over 25.
    bool ended(std::chrono::milliseconds timeout = std::chrono::seconds(90)) {
        return waitUntil([&] { return startAppRun_->hasEnded(); }, timeout);
    }

    // A running application started from a bundle on the volume, serving its control socket.
    uint32_t startRunningApplication(const fs::path& bundle) {
        const uint32_t pid = kestro::test::startBundle(bundle);
        EXPECT_TRUE(waitUntil([] { return fs::exists(mac::controlSocketPath()); }));
        return pid;
    }

    // Waits until the streaming application started from "Orbalo.app" is in the process
    // table (it is listed before it has recorded its start).
    static bool applicationRuns() {
        return waitUntil([] { return !kestro::test::processesNamed("Orbalo").empty(); });
    }

    std::string fileText() const { return kestro::test::fileText(log()); }
    fs::path root() const { return machine_.root(); }
    fs::path volume() const { return root() / "Volumes" / kVolume; }
    // The start app writes its diagnostics to the system log.
    fs::path log() const { return kestro::test::systemLogFile(root()); }
    fs::path readyFlag() const { return home_ / ".Velmo" / "appRunning~"; }
    fs::path handOverFlag() const { return home_ / ".Velmo" / "kestroToZraFlag~"; }

    void createFlag(const fs::path& flag) const {
        fs::create_directories(flag.parent_path());
        std::ofstream{flag};
    }

    // Flags that an earlier run left behind: the start-up deletes them before it starts
    // anything, so that they neither end the watch at once nor make it follow an application
    // that nobody handed over to.
    void leaveStaleFlags() const {
        createFlag(readyFlag());
        createFlag(handOverFlag());
    }

    kestro::test::TemporaryMachine machine_;
    fs::path home_;
    fs::path startApp_;
    std::optional<kestro::test::RunningProgram> startAppRun_;
};

TEST_F(StartAppTest, ReadyFlagEndsTheWatchWithBothFlagsDeleted) {
    ASSERT_NO_FATAL_FAILURE(plugDongle("kestro-emea-vx20", 0.1));
    configure("zraAppName=Orbalo");
    leaveStaleFlags();
    startStartApp();
    ASSERT_TRUE(waitUntil([&] { return contains(log(), "check count = 4\n"); })) << fileText();
    EXPECT_FALSE(fs::exists(readyFlag()));
    EXPECT_FALSE(fs::exists(handOverFlag()));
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
    // The application is listed from its first instruction and records its start a moment
    // later.
    ASSERT_TRUE(waitUntil([&] { return !kestro::test::zraStarts(root()).empty(); }));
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
    EXPECT_TRUE(applicationRuns());
    ASSERT_TRUE(waitUntil([&] { return !kestro::test::zraStarts(root()).empty(); }));
    EXPECT_EQ(kestro::test::zraStarts(root()).size(), 1u);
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
    leaveStaleFlags();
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

// What the start app starts, by its model: a standard start app the application that its
// configuration places on the volume; a KestroOne or Tollbay one the application inside its own
// bundle, told the model. Only the exact model names count.
struct ModelCase {
    const char* name;
    const char* modelType;
    bool fromOwnBundle;
    std::vector<std::string> arguments;
};

class StartAppModelTest : public StartAppTest, public testing::WithParamInterface<ModelCase> {};

TEST_P(StartAppModelTest, StartsTheApplicationOfItsModelWithItsArguments) {
    const ModelCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(plugDongle("kestro-emea-vx20", 0.1));
    kestro::test::installZraBundle(startApp_ / "Contents" / "Resources", "Orbalo",
                                   std::string(mac::kZraBundleIdentifiers[0]));
    configure("zraAppName=Orbalo\nmodelType=" + std::string(row.modelType));
    startStartApp();
    ASSERT_TRUE(waitUntil([&] { return kestro::test::zraStarts(root()).size() == 1; }))
        << fileText();
    ASSERT_TRUE(applicationRuns());
    const auto processes = kestro::machine::ProcessTable(*kestro::machine::currentMachine()).list();
    createFlag(readyFlag());
    ASSERT_TRUE(ended()) << fileText();

    EXPECT_EQ(kestro::test::zraStarts(root())[0].arguments, row.arguments);
    const std::string expected =
        row.fromOwnBundle
            ? "/Volumes/ZIVE/Launch Velmo.app/Contents/Resources/Orbalo.app/Contents/MacOS/Orbalo"
            : "/Volumes/ZIVE/Orbalo.app/Contents/MacOS/Orbalo";
    std::vector<std::string> started;
    for (const auto& process : processes) {
        if (process.imageName == "Orbalo") {
            started.push_back(fs::path(process.windowsPath).lexically_normal().string());
        }
    }
    EXPECT_EQ(started, std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Models, StartAppModelTest,
    testing::Values(ModelCase{"Standard", "kestro", false, {"ManualProtection"}},
                    ModelCase{"KestroOne", "kestroOne", true, {"ManualProtection", "-m=KestroOne"}},
                    ModelCase{"Tollbay", "tollbay", true, {"ManualProtection", "-m=Tollbay"}},
                    ModelCase{"NameOfAnotherCase", "KestroOne", false, {"ManualProtection"}}),
    [](const auto& info) { return std::string(info.param.name); });

// KestroPath.ini, which tells the agent which start app to open, is written onto the volume of
// a first-generation Wi-Fi dongle only: in the folder that holds the start app, naming its
// bundle from there.
struct KestroPathCase {
    const char* name;
    const char* shape;
    const char* folder;   // of the start app on the volume
    const char* written;  // the file's content; null: no file
};

class StartAppKestroPathTest : public StartAppTest,
                               public testing::WithParamInterface<KestroPathCase> {};

TEST_P(StartAppKestroPathTest, WrittenForFirstGenerationWifiDonglesOnly) {
    const KestroPathCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(plugDongle(row.shape, 0.01));
    if (*row.folder != '\0') {
        fs::create_directories(volume() / row.folder);
        fs::rename(startApp_, volume() / row.folder / startApp_.filename());
        startApp_ = volume() / row.folder / startApp_.filename();
    }
    startStartApp();
    ASSERT_TRUE(ended()) << fileText();

    const fs::path file = startApp_.parent_path() / ".Configure" / "KestroPath.ini";
    if (row.written == nullptr) {
        EXPECT_FALSE(fs::exists(file));
    } else {
        EXPECT_EQ(kestro::test::fileText(file), row.written);
    }
}

INSTANTIATE_TEST_SUITE_P(Dongles, StartAppKestroPathTest,
                         testing::Values(KestroPathCase{"FirstGenerationWifi", "kestro-emea-vx10",
                                                        "", "Launch Velmo.app"},
                                         KestroPathCase{"StartAppInAFolder", "kestro-la-vx10",
                                                        "Apps/Start", "Launch Velmo.app"},
                                         KestroPathCase{"SecondGenerationWifi", "kestro-emea-vx20",
                                                        "", nullptr},
                                         KestroPathCase{"PlainDongle", "kestro", "", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The agent and its launch-agent property list installed into the home folder: missing,
// older (three parts or two), or current with or without the agent; a first-generation Wi-Fi
// dongle also gets KestroPath.ini naming the start app. What else the two folders hold stays.
struct InstallCase {
    const char* name;
    const char* installedVersion;  // of the installed property list; null: nothing installed
    bool agentInstalled;           // an agent of an older kind beside the list
    bool oldAgentRuns;
    bool replacesList;   // the property list is (re)placed
    bool installsAgent;  // the agent is (re)placed and launched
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
        fs::remove_all(installedAgent());
    }
    if (row.agentInstalled) {
        // An agent of the older kind: a program named Pellwick that only waits.
        kestro::test::installWaitingBundle(installedAgent().parent_path(), "Pellwick",
                                           std::string(mac::kPellwickBundleIdentifier));
        if (row.oldAgentRuns) {
            oldAgent = kestro::test::startBundle(installedAgent());
        }
    }
    // Beside an earlier installation: another program's launch agent and a file of the user's.
    std::map<fs::path, std::string> neighbours;
    if (row.installedVersion != nullptr) {
        neighbours = {{installedList().parent_path() / "com.example.other.plist", "an agent"},
                      {installedAgent().parent_path() / "notes.txt", "the user's notes"}};
    }
    for (const auto& [file, text] : neighbours) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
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
    for (const auto& [file, text] : neighbours) {
        EXPECT_EQ(kestro::test::fileText(file), text) << file;
    }
    if (!row.installsAgent) {
        EXPECT_EQ(agent, agentBefore);
        EXPECT_EQ(launches, 0);
    } else {
        EXPECT_EQ(agent, kestro::test::fileText(agentProgram(fs::path(KESTRO_MAC_BUNDLES) /
                                                             "Launch Velmo.app" / "Contents" /
                                                             "Resources" / "Pellwick.app")));
        EXPECT_EQ(launches, 1);
        if (oldAgent) {
            EXPECT_TRUE(contains(log(), "call kill process"));
        }
        ASSERT_TRUE(waitUntil([] { return !kestro::test::processesNamed("Pellwick").empty(); }));
    }
    if (!row.replacesList) {
        EXPECT_EQ(list, listBefore);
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
    // At the next login the installed list starts the agent, its output in the named file.
    kestro::test::endMachineProcesses();
    kestro::test::logIn();
    EXPECT_TRUE(waitUntil([&] {
        return contains(home_ / "Library" / "Velmo" / "pellwick.log", "Starting run loop.");
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, AgentInstallTest,
    testing::Values(InstallCase{"FirstInstall", nullptr, false, false, true, true},
                    InstallCase{"OlderVersion", "1.0.9", true, true, true, true},
                    InstallCase{"TwoPartVersion", "1.2", true, false, true, true},
                    InstallCase{"SameVersion", "1.1.0", true, false, false, false},
                    InstallCase{"CurrentListAgentMissing", "1.1.0", false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
