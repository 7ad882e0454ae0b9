// Volume installs of the install thread: the application files of a stick replaced (copied beside
// and swapped when the stick has room, in place when it has not), failures that leave the
// application as it was and are reported as failures, hostile volume contents, and the firmware
// of a first-generation dongle brought up to the package's version over HID.
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <set>

#include "core/platform_paths.h"
#include "device_update_rules.h"
#include "install_thread_fixture.h"
#include "kestro_test/description_replacer.h"
#include "volume_file_operations.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;

constexpr std::chrono::seconds kDongleWait{30};

struct Room {
    const char* name;
    std::optional<uint64_t> freeBytes;  // none: the host's plenty
};
const Room kRooms[] = {{"room for two copies", std::nullopt}, {"no room beside", 16}};

class VolumeInstallTest : public InstallThreadTest {
  protected:
    // A plain stick on E holding `files`, with the free space of `room`.
    DeviceUpdateFacts stick(const FileTree& files, const Room& room) {
        plug(Shape::UsbStick, "E");
        machine_.builder().volumeState("E:", false, room.freeBytes).save();
        // A stick plugged again under the same name finds the volume folder as it was left.
        fs::remove_all(volume("E"));
        writeTree(volume("E"), files);
        return factsFor(Shape::UsbStick, "E");
    }
};

// The bar never moves back while the files are replaced.
void expectBarMovesForward(const InstallOutcome& outcome, const DeviceUpdateFacts& facts) {
    const ProgressMapping mapping{facts.installKind, false, facts.hasHidInterface, false};
    int last = 0;
    for (const auto& [phase, count, total] : outcome.progress) {
        const int value = progressPerMille(mapping, phase, count, total);
        EXPECT_GE(value, last) << "phase " << phase << " " << count << "/" << total;
        last = value;
    }
    EXPECT_EQ(last, 1000);
}

TEST_F(VolumeInstallTest, ReplacedEntriesAreDeletedAndThePackageCopiedIn) {
    for (const Room& room : kRooms) {
        SCOPED_TRACE(room.name);
        DeviceUpdateFacts facts =
            stick({{"keep.txt", "mine"}, {"app.exe", "old"}, {"lib/old.dll", "old"}}, room);
        facts.packageFolderPath = writeFolder(
            "package", {{"app.exe", "new"}, {"lib/new.dll", "n"}, {"~app/run.js", "r"}});
        const InstallOutcome outcome = install(facts);
        EXPECT_EQ(outcome.states, std::vector<uint32_t>{INSTALL_DONE});
        EXPECT_EQ(readTree(volume("E")), (FileTree{{"keep.txt", "mine"},
                                                   {"app.exe", "new"},
                                                   {"lib/new.dll", "n"},
                                                   {".app/run.js", "r"}}));
        expectBarMovesForward(outcome, facts);
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

// With the marker folder only the launch files go; a file of the package that is there already
// is replaced, so a second update succeeds as the first did.
TEST_F(VolumeInstallTest, MarkerFolderInstallsCanBeRepeated) {
    for (const Room& room : kRooms) {
        SCOPED_TRACE(room.name);
        DeviceUpdateFacts facts = stick({{".app/old.js", "old"},
                                         {"Launch Velmo.app/x", "old"},
                                         {"Launch Velmo.exe", "old"},
                                         {"zra.ini", "old"},
                                         {"data/set.txt", "old"},
                                         {"data/user.txt", "mine"}},
                                        room);
        facts.packageFolderPath = writeFolder(
            "marker", {{"Launch Velmo.exe", "new"}, {"~app/run.js", "r"}, {"data/set.txt", "pkg"}});
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_DONE});
            EXPECT_EQ(readTree(volume("E")), (FileTree{{"Launch Velmo.exe", "new"},
                                                       {".app/run.js", "r"},
                                                       {"data/set.txt", "pkg"},
                                                       {"data/user.txt", "mine"}}));
        }
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

// Failures before anything could be written: an empty or missing package, a write-protected
// stick. The application stays as it was and the install is reported failed.
TEST_F(VolumeInstallTest, FailuresLeaveTheApplicationInPlace) {
    const FileTree application{{"app.exe", "old"}, {"lib/old.dll", "old"}};
    struct Case {
        const char* name;
        FileTree package;
        bool packageMissing;
        bool writeProtected;
    };
    const Case cases[] = {
        {"empty package folder", {}, false, false},
        {"missing package folder", {}, true, false},
        {"write-protected stick", {{"app.exe", "new"}, {"lib/new.dll", "n"}}, false, true},
    };
    for (const Room& room : kRooms) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(room.name) + ", " + test.name);
            DeviceUpdateFacts facts = stick(application, room);
            machine_.builder().volumeState("E:", test.writeProtected, room.freeBytes).save();
            facts.packageFolderPath =
                test.packageMissing ? QString::fromStdString((folder_.path() / "none/").string())
                                    : writeFolder(std::string("p") + test.name, test.package);
            EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_FAILED});
            EXPECT_EQ(readTree(volume("E")), application);
            machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
        }
    }
}

// The volume's own operations refuse every change to a write-protected stick however often the
// description is replaced while they look the volume up.
TEST_F(VolumeInstallTest, WriteProtectedStickRefusesChangesWhileTheDescriptionIsReplaced) {
    stick({{"app.exe", "old"}}, kRooms[0]);
    machine_.builder().volumeState("E:", true).save();
    const VolumeFileOperations& files = VolumeFileOperations::onVolumes();
    {
        const DescriptionReplacer replacer(machine_.builder());
        for (int attempt = 0; attempt < 1000; ++attempt) {
            EXPECT_FALSE(files.removeFile(QStringLiteral("E:/app.exe")));
            EXPECT_FALSE(files.renameEntry(QStringLiteral("E:/app.exe"), QStringLiteral("E:/a")));
        }
    }
    EXPECT_EQ(readTree(volume("E")), (FileTree{{"app.exe", "old"}}));
}

// Without room the old files go first, as they always did: a copy that then fails (a folder
// where the package has a file) is reported as a failure, never as success.
TEST_F(VolumeInstallTest, CopyFailureInPlaceIsReportedFailed) {
    DeviceUpdateFacts facts = stick({{".app/a.js", "old"}, {"lib/keep.dll", "old"}}, kRooms[1]);
    facts.packageFolderPath = writeFolder("clash", {{"lib", "a file"}, {"~app/b.js", "new"}});
    EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_FAILED});
    EXPECT_TRUE(fs::is_regular_file(volume("E") / "lib" / "keep.dll"));
}

// A link on the stick is removed as a link: nothing it leads to is touched.
TEST_F(VolumeInstallTest, LinksOnTheStickAreNotFollowed) {
    const fs::path outside = folder_.path() / "outside";
    writeTree(outside, {{"precious.txt", "keep"}});
    for (const Room& room : kRooms) {
        SCOPED_TRACE(room.name);
        DeviceUpdateFacts facts = stick({}, room);
        fs::create_directory_symlink(outside, volume("E") / "lib");
        facts.packageFolderPath = writeFolder("links", {{"lib/new.dll", "n"}});
        EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_DONE});
        EXPECT_EQ(readTree(outside), (FileTree{{"precious.txt", "keep"}}));
        EXPECT_EQ(readTree(volume("E")), (FileTree{{"lib/new.dll", "n"}}));
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

// Files the volume will not let go of. A held path, as a file another program holds open, can be
// neither removed nor renamed away; a file of a read-only name can be renamed, in any folder, but
// not removed. Every other change is made on the volume.
class StuckFiles final : public VolumeFileOperations {
  public:
    explicit StuckFiles(std::set<QString> heldPaths, std::set<QString> readOnlyNames = {})
        : m_heldPaths(std::move(heldPaths)), m_readOnlyNames(std::move(readOnlyNames)) {}

    bool removeFile(const QString& path) const override {
        return !isHeld(path) && !isReadOnly(path) && onVolumes().removeFile(path);
    }
    bool removeEmptyFolder(const QString& path) const override {
        return !isHeld(path) && onVolumes().removeEmptyFolder(path);
    }
    bool removeFolderTree(const QString& path) const override {
        return !isHeld(path) && onVolumes().removeFolderTree(path);
    }
    bool makeFolder(const QString& path) const override { return onVolumes().makeFolder(path); }
    bool copyFile(const QString& source, const QString& destination) const override {
        return onVolumes().copyFile(source, destination);
    }
    bool renameEntry(const QString& from, const QString& to) const override {
        return !isHeld(from) && onVolumes().renameEntry(from, to);
    }

  private:
    static QString withoutTrailingSlash(QString path) {
        while (path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
        }
        return path;
    }
    bool isHeld(const QString& path) const {
        return m_heldPaths.count(withoutTrailingSlash(path)) != 0;
    }
    bool isReadOnly(const QString& path) const {
        const QString file = withoutTrailingSlash(path);
        return m_readOnlyNames.count(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1)) != 0;
    }

    const std::set<QString> m_heldPaths;
    const std::set<QString> m_readOnlyNames;
};

// The engine's debug output while it lives, every line kept whatever thread writes it.
class EngineLog {
  public:
    EngineLog() {
        const std::lock_guard lock(s_mutex);
        s_lines.clear();
        s_previous = qInstallMessageHandler(&EngineLog::keep);
    }
    ~EngineLog() { qInstallMessageHandler(s_previous); }

    // Whether one line holds all of `parts`.
    bool hasLine(std::initializer_list<QString> parts) const {
        const std::lock_guard lock(s_mutex);
        return std::any_of(s_lines.begin(), s_lines.end(), [&](const QString& line) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const QString& part) { return line.contains(part); });
        });
    }

  private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const std::lock_guard lock(s_mutex);
        s_lines.append(message);
        if (s_previous != nullptr) {
            s_previous(type, context, message);
        }
    }

    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// A launch file that cannot be removed, or a new application folder that cannot take its name,
// fails the install. With room for both copies the old application is on the stick afterwards as
// it was (a new folder that cannot be renamed cannot be moved back either, and stays beside it);
// without room what was removed before the failure stays removed.
TEST_F(VolumeInstallTest, FilesTheVolumeHoldsFailTheInstall) {
    const FileTree application{{".app/old.js", "old"},
                               {"Launch Velmo.exe", "old"},
                               {"zra.ini", "old"},
                               {"data/set.txt", "old"}};
    struct Case {
        const char* held;
        const char* failedChange;
        const char* failure;
        FileTree leftWithRoom;
        FileTree leftWithoutRoom;
    };
    const char* const removeFailed = "file remove failed = ";
    const char* const deleteFailed = "CUpdateThread::_updateNormal delete failed :";
    FileTree besideTheNewFolder = application;
    besideTheNewFolder.emplace("~app/run.js", "r");
    const Case cases[] = {
        {"zra.ini",
         removeFailed,
         deleteFailed,
         application,
         {{"zra.ini", "old"}, {"data/set.txt", "old"}}},
        {"Launch Velmo.exe",
         removeFailed,
         deleteFailed,
         application,
         {{"Launch Velmo.exe", "old"}, {"zra.ini", "old"}, {"data/set.txt", "old"}}},
        {"~app",
         "file rename failed = ",
         "CUpdateThread::_updateNormal install failed :",
         besideTheNewFolder,
         {{"Launch Velmo.exe", "new"}, {"~app/run.js", "r"}, {"data/set.txt", "pkg"}}},
    };
    for (const Case& test : cases) {
        const QString heldPath = QStringLiteral("E:/") + QString::fromUtf8(test.held);
        const StuckFiles held({heldPath});
        volumeFiles_ = &held;
        for (const Room& room : kRooms) {
            SCOPED_TRACE(std::string(room.name) + ", " + test.held);
            DeviceUpdateFacts facts = stick(application, room);
            facts.packageFolderPath = writeFolder(
                "held",
                {{"Launch Velmo.exe", "new"}, {"~app/run.js", "r"}, {"data/set.txt", "pkg"}});
            const EngineLog log;
            EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_FAILED});
            EXPECT_TRUE(log.hasLine({QString::fromUtf8(test.failedChange), heldPath}));
            EXPECT_TRUE(log.hasLine({QString::fromUtf8(test.failure)}));
            EXPECT_EQ(readTree(volume("E")),
                      room.freeBytes ? test.leftWithoutRoom : test.leftWithRoom);
            machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
        }
    }
    volumeFiles_ = &VolumeFileOperations::onVolumes();
}

// A launch file that can be renamed and not removed is found only once the new application has
// taken the old one's place: the install fails, the new application stays whole and the file is
// kept in the folder the old files were moved to.
TEST_F(VolumeInstallTest, ReadOnlyLaunchFileFoundAfterTheSwapFailsTheInstall) {
    const StuckFiles readOnly({}, {QStringLiteral("zra.ini")});
    volumeFiles_ = &readOnly;
    DeviceUpdateFacts facts = stick({{".app/old.js", "old"}, {"zra.ini", "old"}}, kRooms[0]);
    facts.packageFolderPath = writeFolder("read-only", {{"~app/run.js", "r"}});
    EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_FAILED});
    FileTree application;
    FileTree leftAside;
    for (const auto& [name, content] : readTree(volume("E"))) {
        if (name.starts_with("~old-")) {
            leftAside.emplace(name.substr(name.find('/') + 1), content);
        } else {
            application.emplace(name, content);
        }
    }
    EXPECT_EQ(application, (FileTree{{".app/run.js", "r"}}));
    EXPECT_EQ(leftAside, (FileTree{{"zra.ini", "old"}}));
    volumeFiles_ = &VolumeFileOperations::onVolumes();
}

// A stray file named ".app" stands in the way of the new application folder's name: the install
// fails, and with room for both copies the stick keeps what it held.
TEST_F(VolumeInstallTest, StrayFileInTheWayOfTheApplicationFolderFailsTheInstall) {
    const FileTree application{{"app.exe", "old"}, {".app", "stray"}};
    const FileTree copiedWithoutRoom{{"app.exe", "new"}, {".app", "stray"}, {"~app/run.js", "r"}};
    for (const Room& room : kRooms) {
        SCOPED_TRACE(room.name);
        DeviceUpdateFacts facts = stick(application, room);
        facts.packageFolderPath = writeFolder("stray", {{"app.exe", "new"}, {"~app/run.js", "r"}});
        EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_FAILED});
        EXPECT_EQ(readTree(volume("E")), room.freeBytes ? copiedWithoutRoom : application);
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

class FirmwareInstallTest : public InstallThreadTest {
  protected:
    QString firmwareFolder(const std::string& module, const std::string& version, int updateTime) {
        return writeFolder(
            "fw-" + module + version,
            {{module + ".ini",
              "[info]\nversion=" + version + "\nupdateTime=" + std::to_string(updateTime) + "\n"},
             {module + ".bin", "version=" + version + "\n" + std::string(5000, 'i')}});
    }
};

// A first-generation dongle behind its volume: the files are replaced, the image streamed, and
// the dongle must come back with the package's version.
TEST_F(FirmwareInstallTest, FirstGenerationDongleIsBroughtToThePackageVersion) {
    struct Case {
        const char* name;
        std::optional<dongle::FirmwareVersion> versionAfterUpdate;
        uint32_t state;
    };
    const Case cases[] = {
        {"comes back updated", std::nullopt, INSTALL_DONE},
        {"comes back with the old version", dongle::FirmwareVersion{1, 0, 2, 8}, INSTALL_FAILED},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dongle::WifiSetup setup;
        setup.version = {1, 0, 2, 8};
        setup.versionAfterUpdate = test.versionAfterUpdate;
        dongle::DongleFirmware* served = plug(Shape::KestroWwVx10, "E", setup);
        DeviceUpdateFacts facts = factsFor(Shape::KestroWwVx10, "E");
        facts.packageFolderPath = writeFolder("app", {{"app.exe", "new"}});
        facts.firmwareFolderPath = firmwareFolder("VX10", "1.0.2.9", kRestartWaitSeconds);
        const InstallOutcome outcome = install(facts);
        EXPECT_EQ(outcome.states, std::vector<uint32_t>{test.state});
        EXPECT_EQ(readTree(volume("E")), (FileTree{{"app.exe", "new"}}));
        const fs::path image = fs::path(facts.firmwareFolderPath.toStdString()) / "VX10.bin";
        EXPECT_EQ(served->wifi()->lastFirmwareImage().size(), fs::file_size(image));
        EXPECT_TRUE(outcome.hasPhase(2));
        // Reset, progress, reset: the LEDs end dark.
        ASSERT_TRUE(served->keypad()->waitForReports(3, kDongleWait));
        EXPECT_EQ(served->keypad()->led(0).mode, dongle::LedMode::Off);
        dongles_.clear();
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

// A KestroOne device whose firmware is current: nothing to do, no LED report, no image.
TEST_F(FirmwareInstallTest, CurrentKestroOneIsLeftAlone) {
    dongle::DongleFirmware* served = plug(Shape::KestroOneVx15, "");
    DeviceUpdateFacts facts = factsFor(Shape::KestroOneVx15, "");
    facts.firmwareFolderPath = firmwareFolder("VX15", "1.0.2.9", 2);
    EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_NOTHING_TO_DO});
    EXPECT_EQ(served->keypad()->reportsSeen(), 0u);
    EXPECT_EQ(served->wifi()->requestCount(0xFE, 0xF7), 0u);
}

}  // namespace
}  // namespace kestro::test
