// The Windows bodies of the system utilities on a simulated Windows machine.
#include <windows.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <thread>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "kestro/machine/process_table.h"
#include "platform/win/windows_command_line.h"
#include "program_on_dongle.h"

namespace {

namespace fs = std::filesystem;
using kestro::test::ZraInstallForm;

CSystemUtil& util() {
    return *CSystemUtil::getInstance();
}

// Turns a path as the simulated machine names it, such as C:/Users/Public/Velmo, into the host
// path that platformPath maps it to, so that std::filesystem can work on the same file.
fs::path hostPath(const QString& path) {
    return fs::path(platformPath(path).toStdString());
}

class WindowsSystemUtilTest : public ProgramOnDongleTest {
  protected:
    // Creates the folder through the utility on every call, so tests can write into it directly
    // and may call this repeatedly; createFolder has to succeed for a folder that already exists.
    fs::path dataFolder() {
        EXPECT_TRUE(util().createFolder(util().getDataPath()));
        return hostPath(util().getDataPath());
    }

    // Installs the stand-in, starts it with `arguments` and returns what it received.
    std::vector<std::string> startAndRecord(const QString& folder, const QStringList& arguments) {
        kestro::test::installZraStandin(dataFolder(), "4.0.1.7", ZraInstallForm::WindowsExecutable);
        // The start records add up within a test, so the wait is for one more than before. On a
        // second call one record already exists, and waiting for a non-empty list would end at
        // once with the old start.
        const size_t before = kestro::test::zraStarts(machineRoot()).size();
        util().runZraInHDD(folder, arguments);
        EXPECT_TRUE(kestro::test::waitUntil(
            [&] { return kestro::test::zraStarts(machineRoot()).size() > before; }));
        const auto starts = kestro::test::zraStarts(machineRoot());
        // When the wait ran out, an empty list is returned rather than the last record, which
        // could belong to an earlier start and match by accident.
        return starts.size() > before ? starts.back().arguments : std::vector<std::string>{};
    }

    std::vector<kestro::machine::ProcessEntry> machineProcesses() {
        return kestro::machine::ProcessTable(*kestro::machine::currentMachine()).list();
    }
};

TEST_F(WindowsSystemUtilTest, PathsLieInThePublicFolderAndOnTheDongleDrive) {
    EXPECT_EQ(util().getPublicPath(), QStringLiteral("C:\\Users\\Public"));
    EXPECT_EQ(util().getDataPath(), QStringLiteral("C:/Users/Public/Velmo"));
    EXPECT_EQ(util().getKestroZiveZRAInHddPath(),
              QStringLiteral("C:/Users/Public/Velmo/kestroZiveZra"));
    EXPECT_EQ(util().getKestroZiveZRAInHddExePath(),
              QStringLiteral("C:/Users/Public/Velmo/kestroZiveZra/Orbalo.exe"));
    EXPECT_EQ(util().getKestroZiveZraZipFilePath(),
              QStringLiteral("C:/Users/Public/Velmo/.kestroZiveZra.zip"));
    EXPECT_TRUE(util().getKestroZiveZRAAppForMacInHddPath().isEmpty());
    EXPECT_EQ(util().getUsbDataPath(), QStringLiteral("E:/.Configure"));
    // From the volume's root the answer must be the same as from the folder the test started in,
    // so it may not hang on the current folder's depth.
    QDir::setCurrent(QString::fromStdString(volume_.string()));
    EXPECT_EQ(util().getUsbDataPath(), QStringLiteral("E:/.Configure"));
}

TEST_F(WindowsSystemUtilTest, FlagFilesAreCreatedOnceAndRemoved) {
    const fs::path flag = dataFolder() / "appRunning~";
    EXPECT_FALSE(util().checkZraRunFlag());
    util().createZraRunFlag();
    EXPECT_TRUE(util().checkZraRunFlag());
    // Marks the flag with four bytes so that a second createZraRunFlag cannot touch it unnoticed:
    // truncating would give size 0, and rewriting would move the noted write time.
    std::ofstream(flag) << "kept";
    const auto written = fs::last_write_time(flag);
    util().createZraRunFlag();
    EXPECT_EQ(fs::last_write_time(flag), written);
    EXPECT_EQ(fs::file_size(flag), 4u);
    util().deleteZraRunFlag();
    EXPECT_FALSE(fs::exists(flag));

    util().createKestroToZraRunFlag();
    EXPECT_TRUE(fs::is_regular_file(dataFolder() / "kestroToZraFlag~"));
}

TEST_F(WindowsSystemUtilTest, AFolderOfTheFlagsNameIsNoFlag) {
    // Folders under the exact names of the run flag and the zip package. A plain existence test
    // would find them, so both checks have to ask for a regular file.
    fs::create_directories(dataFolder() / "appRunning~");
    fs::create_directories(dataFolder() / ".kestroZiveZra.zip");
    EXPECT_FALSE(util().checkZraRunFlag());
    EXPECT_FALSE(util().checkKestroZiveZraZipFile());
}

TEST_F(WindowsSystemUtilTest, TheInstalledVersionIsTheFileVersionOfTheExecutable) {
    EXPECT_FALSE(util().checkZraExeIsInHDD());
    EXPECT_TRUE(util().getZraExeVersionInHDD().isEmpty());
    kestro::test::installZraStandin(dataFolder(), "4.0.1.7", ZraInstallForm::WindowsExecutable);
    EXPECT_TRUE(util().checkZraExeIsInHDD());
    EXPECT_EQ(util().getZraExeVersionInHDD(), QStringLiteral("4.0.1.7"));
}

TEST_F(WindowsSystemUtilTest, AnExecutableWithoutVersionResourceHasNoVersion) {
    const fs::path executable = dataFolder() / "kestroZiveZra" / "Orbalo.exe";
    fs::create_directories(executable.parent_path());
    std::ofstream(executable) << "#!/bin/sh\n";
    EXPECT_TRUE(util().checkZraExeIsInHDD());
    EXPECT_TRUE(util().getZraExeVersionInHDD().isEmpty());
}

TEST_F(WindowsSystemUtilTest, StartsWithManualProtectionAndTheProgramFolder) {
    EXPECT_EQ(startAndRecord(QStringLiteral("E:/"), {}),
              (std::vector<std::string>{"ManualProtection", "-p=E:/"}));
    // An empty folder drops the -p argument altogether instead of passing a bare -p=.
    EXPECT_EQ(startAndRecord(QString(), {}), (std::vector<std::string>{"ManualProtection"}));
}

TEST_F(WindowsSystemUtilTest, KeptArgumentsArriveOneForOne) {
    // Each entry strains one part of the quoting: blanks, quotes, a trailing backslash that would
    // escape the closing quote, an empty argument that could vanish, a tab and a non-ASCII letter.
    // In the fourth, two backslashes stand before a quote; by the Windows runtime's rules they
    // double to four and a fifth escapes the quote.
    const QStringList kept{QStringLiteral("two words"),
                           QStringLiteral("say \"hi\""),
                           QStringLiteral("C:\\path with\\trailing\\"),
                           QStringLiteral("back\\\\\"quote"),
                           QString(),
                           QStringLiteral("\ttab"),
                           QStringLiteral("caf\u00e9")};
    std::vector<std::string> expected{"ManualProtection", "-p=E:/my programs/tarpex"};
    for (const QString& argument : kept) {
        expected.push_back(argument.toStdString());
    }
    EXPECT_EQ(startAndRecord(QStringLiteral("E:/my programs/tarpex"), kept), expected);
}

TEST_F(WindowsSystemUtilTest, TheStartedApplicationRecreatesTheRunFlag) {
    util().createZraRunFlag();
    // Makes sure that no flag is left before the start, so the one found later can only come from
    // the started program. That program runs on its own, hence the wait.
    util().deleteZraRunFlag();
    startAndRecord(QStringLiteral("E:/"), {});
    EXPECT_TRUE(kestro::test::waitUntil([] { return util().checkZraRunFlag(); }));
}

TEST_F(WindowsSystemUtilTest, EndsTheMachineProcessesOfThatImageNameOnly) {
    startAndRecord(QStringLiteral("E:/"), {});
    startAndRecord(QStringLiteral("E:/"), {});
    // Both starts must still be running here, or the later counts would prove nothing; one
    // killAppProcess call then has to end the two of them.
    ASSERT_EQ(machineProcesses().size(), 2u);

    // A host program of the same name outside the machine.
    QTemporaryDir hostFolder;
    const QString outsider = hostFolder.filePath(QStringLiteral("Orbalo.exe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), outsider));
    QProcess outside;
    outside.start(outsider, {QStringLiteral("60")});
    ASSERT_TRUE(outside.waitForStarted());

    // Another letter case is another name.
    EXPECT_TRUE(util().killAppProcess(QStringLiteral("ORBALO.EXE")));
    // The call above reports success although no name matched, so only this count shows that
    // nothing was ended.
    EXPECT_EQ(machineProcesses().size(), 2u);

    EXPECT_TRUE(util().killAppProcess(QStringLiteral("Orbalo.exe")));
    EXPECT_TRUE(machineProcesses().empty());
    EXPECT_EQ(outside.state(), QProcess::Running);
    outside.kill();
    outside.waitForFinished();
}

TEST_F(WindowsSystemUtilTest, HidesAFileAndLeavesAMissingOneMissing) {
    const QString package = util().getKestroZiveZraZipFilePath();
    std::ofstream(dataFolder() / ".kestroZiveZra.zip") << "zip";
    const QByteArray name = package.toLatin1();
    // Also fails for a missing file, because INVALID_FILE_ATTRIBUTES has every bit set.
    ASSERT_EQ(GetFileAttributesA(name.constData()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    util().hideWindowsFile(package);
    const DWORD attributes = GetFileAttributesA(name.constData());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_ARCHIVE, 0u);  // the other attributes stay
    // The failure value would satisfy both bit tests above, so the file's presence is checked
    // separately.
    EXPECT_TRUE(util().checkKestroZiveZraZipFile());

    const QString missing = util().getDataPath() + QStringLiteral("/missing.zip");
    util().hideWindowsFile(missing);
    EXPECT_EQ(GetFileAttributesA(missing.toLatin1().constData()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(fs::exists(dataFolder() / "missing.zip"));
}

// The helper leaves its trace in recordFolder: it logs each call to calls.log and takes its answer
// from a file named result if there is one. installHelper has to run before the first switch,
// since the switch fails without the library.
class DesktopCompositionTest : public ProgramOnDongleTest {
  protected:
    fs::path recordFolder() const { return machineRoot() / "aerowrap"; }

    // The helper library in the program's folder on the dongle, the current folder.
    void installHelper() {
        fs::copy_file(KESTRO_AEROWRAP_LIBRARY, programFolder_ / "aerowrap.dll");
    }

    std::string calls() const {
        std::ifstream in(recordFolder() / "calls.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(DesktopCompositionTest, WithoutTheHelperTheSwitchFails) {
    EXPECT_FALSE(util().SetSystemEnableAeroForWin(false));
}

TEST_F(DesktopCompositionTest, PassesTheSwitchToTheHelper) {
    installHelper();
    EXPECT_TRUE(util().SetSystemEnableAeroForWin(false));
    EXPECT_TRUE(util().SetSystemEnableAeroForWin(true));
    EXPECT_EQ(calls(), "SystemEnableAero 0\nSystemEnableAero 1\n");
}

TEST_F(DesktopCompositionTest, ANegativeAnswerOfTheHelperIsAFailure) {
    installHelper();
    // The folder is created by hand because the helper has not run yet. The answer goes in as the
    // text -1, not as a binary number.
    fs::create_directories(recordFolder());
    std::ofstream(recordFolder() / "result") << -1;
    EXPECT_FALSE(util().SetSystemEnableAeroForWin(false));
}

struct CommandLineCase {
    QStringList arguments;
    const char* line;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.line;
}

class WindowsCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(WindowsCommandLineTest, QuotesWhatTheRuntimeWouldSplit) {
    EXPECT_EQ(windowsCommandLine(QStringLiteral("C:/Velmo/Orbalo.exe"), GetParam().arguments),
              QString::fromUtf8(GetParam().line));
}

// Without the C++ escapes, the argument a\"b becomes "a\\\"b": its one backslash doubles to two
// and a third escapes the quote. A trailing backslash doubles before the closing quote, while
// C:\plain\path has neither blank nor quote and stays unchanged. The empty argument needs a pair
// of quotes to arrive at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, WindowsCommandLineTest,
    testing::Values(CommandLineCase{{"ManualProtection", "-p=E:/"},
                                    "C:/Velmo/Orbalo.exe ManualProtection -p=E:/"},
                    CommandLineCase{{"a b"}, "C:/Velmo/Orbalo.exe \"a b\""},
                    CommandLineCase{{""}, "C:/Velmo/Orbalo.exe \"\""},
                    CommandLineCase{{"say \"hi\""}, "C:/Velmo/Orbalo.exe \"say \\\"hi\\\"\""},
                    CommandLineCase{{"a\\\"b"}, "C:/Velmo/Orbalo.exe \"a\\\\\\\"b\""},
                    CommandLineCase{{"dir with\\"}, "C:/Velmo/Orbalo.exe \"dir with\\\\\""},
                    CommandLineCase{{"C:\\plain\\path"}, "C:/Velmo/Orbalo.exe C:\\plain\\path"}));

TEST(WindowsCommandLineProgramTest, QuotesAProgramPathWithBlanks) {
    EXPECT_EQ(windowsCommandLine(QStringLiteral("C:/Users/Public Files/Orbalo.exe"), {"x"}),
              QStringLiteral("\"C:/Users/Public Files/Orbalo.exe\" x"));
}

}  // namespace
