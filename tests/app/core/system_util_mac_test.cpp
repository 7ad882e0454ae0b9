// The macOS bodies of the system utilities on a simulated macOS machine, whose open and killall
// tools reach only the machine's processes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "kestro/machine/process_table.h"
#include "program_on_dongle.h"

namespace {

namespace fs = std::filesystem;
using kestro::test::ZraInstallForm;

CSystemUtil& util() {
    return *CSystemUtil::getInstance();
}

class MacSystemUtilTest : public ProgramOnDongleTest {
  protected:
    // getDataPath names the folder as the simulated machine sees it, and platformPath turns that
    // into a path the test can open with the standard library. The folder is created first so that
    // callers can write into it at once.
    fs::path dataFolder() {
        EXPECT_TRUE(util().createFolder(util().getDataPath()));
        return fs::path(platformPath(util().getDataPath()).toStdString());
    }

    // Installs the test program, starts it and returns the arguments it recorded. An empty result
    // can mean no arguments or no start in time; in the second case the expectation inside has
    // already failed.
    std::vector<std::string> startAndRecord(const QString& folder, const QStringList& arguments) {
        kestro::test::installZraStandin(dataFolder(), "4.0.1", ZraInstallForm::MacBundle);
        // Counted before the start: a program quick enough to be in this number would leave the
        // wait below without an increase to see.
        const size_t before = kestro::test::zraStarts(machineRoot()).size();
        util().runZraInHDD(folder, arguments);
        EXPECT_TRUE(kestro::test::waitUntil(
            [&] { return kestro::test::zraStarts(machineRoot()).size() > before; }));
        const auto starts = kestro::test::zraStarts(machineRoot());
        return starts.size() > before ? starts.back().arguments : std::vector<std::string>{};
    }

    std::vector<kestro::machine::ProcessEntry> machineProcesses() {
        return kestro::machine::ProcessTable(*kestro::machine::currentMachine()).list();
    }
};

// The expected paths are those of the simulated machine, not of the computer running the test. The
// volume name in the last one comes from the dongle that ProgramOnDongleTest sets up.
TEST_F(MacSystemUtilTest, PathsLieInTheHomeFolderAndOnTheMountedVolume) {
    // The user's home folder as macOS names it.
    const QString home = QStringLiteral("/Users/kestro");
    EXPECT_TRUE(util().getPublicPath().isEmpty());
    EXPECT_EQ(util().getDataPath(), home + QStringLiteral("/.Velmo"));
    EXPECT_EQ(util().getKestroZiveZRAAppForMacInHddPath(),
              home + QStringLiteral("/.Velmo/kestroZiveZra/Orbalo.app"));
    EXPECT_EQ(util().getKestroZiveZRAInHddExePath(),
              home + QStringLiteral("/.Velmo/kestroZiveZra/Orbalo.app/Contents/MacOS/Orbalo"));
    EXPECT_FALSE(util().getKestroZiveZraZipFilePath().contains(QLatin1Char('\\')));
    EXPECT_EQ(util().getUsbDataPath(), QStringLiteral("/Volumes/KESTROZIVE/.Configure"));
}

TEST_F(MacSystemUtilTest, TheInstalledVersionIsTheFirstLineOfTheVersionFile) {
    EXPECT_FALSE(util().checkZraExeIsInHDD());
    const QString unknown = util().getZraExeVersionInHDD();
    EXPECT_TRUE(unknown.isEmpty());
    // With nothing installed the version is empty but not null, so both properties are checked.
    EXPECT_FALSE(unknown.isNull());
    kestro::test::installZraStandin(dataFolder(), "4.0.2", ZraInstallForm::MacBundle);
    EXPECT_TRUE(util().checkZraExeIsInHDD());
    // The line break belongs to the returned version, and the comparison below has to cope with
    // it: "4.0.2\n" against "4.0.1" gives 1.
    EXPECT_EQ(util().getZraExeVersionInHDD(), QStringLiteral("4.0.2\n"));
    EXPECT_EQ(util().versionCompareStr(util().getZraExeVersionInHDD(), QStringLiteral("4.0.1")), 1);
}

TEST_F(MacSystemUtilTest, AVersionEndsAtANulByte) {
    kestro::test::installZraStandin(dataFolder(), "4.0.2", ZraInstallForm::MacBundle);
    // Replaces the version file just installed. The length 21 is needed to write past the zero
    // byte, and the temporary stream closes at the end of the statement, so the content is on disk
    // before it is read.
    std::ofstream(dataFolder() / "kestroZiveZra/Orbalo.app/Contents/appVersion", std::ios::binary)
        << std::string("4.1\0junk\nsecond line\n", 21);
    EXPECT_EQ(util().getZraExeVersionInHDD(), QStringLiteral("4.1"));
}

// The folder arrives as one argument behind "-p="; an empty folder adds no such argument, and
// other arguments then stand alone.
TEST_F(MacSystemUtilTest, StartsThroughOpenWithTheProgramFolder) {
    EXPECT_EQ(startAndRecord(QStringLiteral("/Volumes/KESTROZIVE/tarpex.app"), {}),
              (std::vector<std::string>{"-p=/Volumes/KESTROZIVE/tarpex.app"}));
    EXPECT_EQ(startAndRecord(QString(), {}), (std::vector<std::string>{}));
    EXPECT_EQ(startAndRecord(QString(), {QStringLiteral("-x")}), (std::vector<std::string>{"-x"}));
}

TEST_F(MacSystemUtilTest, KeptArgumentsArriveOneForOne) {
    // These are values that splitting or shell quoting would damage: a space, both kinds of quote,
    // an empty argument, a backslash and a non-ASCII letter. With the folder in front, seven
    // arguments have to arrive, the empty one included.
    const QStringList kept{QStringLiteral("two words"),   QStringLiteral("say \"hi\""),
                           QStringLiteral("it's"),        QString(),
                           QStringLiteral("back\\slash"), QStringLiteral("caf\u00e9")};
    std::vector<std::string> expected{"-p=/Volumes/KESTRO ZIVE/tarpex.app"};
    for (const QString& argument : kept) {
        expected.push_back(argument.toStdString());
    }
    EXPECT_EQ(startAndRecord(QStringLiteral("/Volumes/KESTRO ZIVE/tarpex.app"), kept), expected);
}

TEST_F(MacSystemUtilTest, TheStartedApplicationRecreatesTheRunFlag) {
    // Creating and then deleting the flag gives a known start. Were it still there, the final
    // check would pass without the application having done anything.
    util().createZraRunFlag();
    util().deleteZraRunFlag();
    ASSERT_FALSE(util().checkZraRunFlag());
    startAndRecord(QString(), {});
    EXPECT_TRUE(kestro::test::waitUntil([] { return util().checkZraRunFlag(); }));
}

TEST_F(MacSystemUtilTest, EndsTheMachineProcessesOfThatNameOnly) {
    startAndRecord(QString(), {});
    startAndRecord(QString(), {});
    ASSERT_EQ(machineProcesses().size(), 2u);

    QTemporaryDir hostFolder;
    const QString outsider = hostFolder.filePath(QStringLiteral("Orbalo"));
    // The copy gives a real process outside the simulated machine the same name as the
    // application, so a kill that went by name across the whole computer would hit it.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), outsider));
    QProcess outside;
    outside.start(outsider, {QStringLiteral("60")});
    ASSERT_TRUE(outside.waitForStarted());

    // The name is case-sensitive: "orbalo" ends nothing, yet the call returns true, so the result
    // does not tell whether a process was ended.
    EXPECT_TRUE(util().killAppProcess(QStringLiteral("orbalo")));
    EXPECT_EQ(machineProcesses().size(), 2u);
    EXPECT_TRUE(util().killAppProcess(QStringLiteral("Orbalo")));
    EXPECT_TRUE(machineProcesses().empty());
    EXPECT_EQ(outside.state(), QProcess::Running);
    // The outsider would sleep for 60 seconds, so it is ended and waited for before its QProcess
    // and folder are destroyed.
    outside.kill();
    outside.waitForFinished();
}

// On macOS the first call does nothing visible but report success, and hiding a file leaves it in
// place under its name.
TEST_F(MacSystemUtilTest, DesktopCompositionAndHiddenFilesAreWindowsMatters) {
    EXPECT_TRUE(util().SetSystemEnableAeroForWin(false));
    std::ofstream(dataFolder() / "file") << "x";
    util().hideWindowsFile(util().getDataPath() + QStringLiteral("/file"));
    EXPECT_TRUE(fs::is_regular_file(dataFolder() / "file"));
}

}  // namespace
