// raskett on a simulated machine: every road from its ini file to the started update tool.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro_test/hostile_archives.h"
#include "kestro_test/temporary_machine.h"
#include "kestro_test/win32_files.h"
#include "kestro_win32/headless_display.h"
#include "zip_package.h"

// Runs the raskett program as a real child process on a simulated machine and judges it by what it
// leaves behind: exit code, output, installed files, process table and recorded windows. The
// fixture copies the program into a folder of its own; a test puts the ini file, the bitmaps and
// the package next to it, and only then calls run(). The tool inside the packages is a script that
// records its arguments and keeps running, so TearDown terminates what the process table lists.
// The parameterised classes reuse this fixture for versions, ini contents, languages and hostile
// archives.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using kestro::test::PackageEntry;

// Pixels are written as 0xRRGGBB; this one is red 0x20, green 0x50 and blue 0xC0.
constexpr uint32_t kBlue = 0x2050C0;
constexpr uint32_t kRed = 0xC02020;
constexpr int kSplashWidth = 160;
constexpr int kSplashHeight = 90;
constexpr const char* kToolEntry = "manualUpdateKestro/mendor.exe";
// The path is quoted and uses forward slashes. The comparisons are exact, so a change in quoting
// or separators fails them.
constexpr const char* kStartedCommandLine =
    "\"C:/Users/Public/Velmo/manualUpdateKestro/mendor.exe\" ManualProtection";

// exitCode stays -1 when raskett cannot be started or is ended by a signal.
struct RaskettRun {
    int exitCode = -1;
    std::string output;
};

// Binary mode keeps the bytes as they are. A missing file gives an empty string, so a comparison
// fails instead of throwing.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A splash with a gradient and a red band at the top, so that a screenshot shows its
// orientation and every pixel differs from its neighbours.
kestro::test::Image splashImage() {
    kestro::test::Image image = kestro::test::solidImage(kSplashWidth, kSplashHeight, 0);
    for (int y = 0; y < kSplashHeight; ++y) {
        for (int x = 0; x < kSplashWidth; ++x) {
            // Outside the band, green grows with x and blue with y over a fixed red of 0x20. At x
            // = 80, y = 45 both come to 127, which makes 0x207F7F.
            image.pixels[static_cast<size_t>(y) * kSplashWidth + x] =
                y < 10 ? kRed
                       : static_cast<uint32_t>(x * 255 / kSplashWidth) << 8 |
                             static_cast<uint32_t>(y * 255 / kSplashHeight) | 0x200000;
        }
    }
    return image;
}

// The started tool writes its arguments file in one step as it starts, which may be after
// raskett has ended: wait for it, within a bound.
std::string waitForFile(const fs::path& file) {
    // At most 1000 turns of 10 ms, about ten seconds. After that the file is read anyway and gives
    // an empty string, which the caller's comparison reports.
    for (int turn = 0; turn < 1000 && !fs::exists(file); ++turn) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return readFile(file);
}

// A tool that records its arguments in the machine folder and runs until it is terminated.
std::string toolProgram(const std::string& version) {
    // The arguments go to a .part file that is then renamed, so a reader finds either no file or a
    // complete one. exec puts sleep in the place of the shell, so terminating the process ID ends
    // the sleep as well.
    return kestro::test::standInExecutable(
        version,
        "printf '%s\\n' \"$@\" > \"$KESTRO_MACHINE/tool-arguments.part\"\n"
        "mv \"$KESTRO_MACHINE/tool-arguments.part\" \"$KESTRO_MACHINE/tool-arguments\"\n"
        "exec sleep 60\n");
}

class RaskettTest : public testing::Test {
  protected:
    void SetUp() override {
        // Machine time runs a hundred times faster: the splash's 2 s and 45 s pass in 20 and
        // 450 ms.
        machine_.builder().timeFactor(0.01).save();
        // raskett runs from this copy, and the tests put update.ini, the bitmaps and the packages
        // into the same folder.
        fs::create_directories(programFolder());
        fs::copy_file(RASKETT_PROGRAM, programFolder() / "raskett.exe");
    }

    void TearDown() override {
        // A started tool sleeps for 60 seconds and would otherwise outlive its test.
        for (const auto& process : table().list()) {
            table().terminate(process.pid);
        }
    }

    // Builds a new ProcessTable at each call from the machine that is current at that moment.
    kestro::machine::ProcessTable table() const {
        return kestro::machine::ProcessTable(*kestro::machine::currentMachine());
    }
    fs::path root() const { return machine_.root(); }
    fs::path programFolder() const { return root() / "C" / "Tools" / "Raskett"; }
    fs::path installFolder() const { return root() / "C" / "Users" / "Public" / "Velmo"; }
    // kToolEntry is both the tool's name inside the package and its path below the install folder.
    fs::path installedTool() const { return installFolder() / kToolEntry; }

    void writeIni(const std::string& text) {
        std::ofstream(programFolder() / "update.ini") << text;
    }

    // Names one splash and one package; there is no initSCImg key here, so the language cases
    // write an ini of their own.
    void writeStandardIni() {
        writeIni("[updateKestro]\ninitImg=splash.bmp\nzipFilePath=tool.zip\n");
        kestro::test::writeBitmap(programFolder() / "splash.bmp", splashImage());
    }

    void writePackage(const std::vector<PackageEntry>& entries) {
        kestro::test::writePackage(programFolder() / "tool.zip", entries);
    }

    // Writes the same text that toolProgram() gives for the version, so a test can tell by
    // comparing whole files which version is in place.
    void installTool(const std::string& version) {
        fs::create_directories(installedTool().parent_path());
        std::ofstream(installedTool()) << toolProgram(version);
    }

    // Runs raskett from its folder on the machine until it ends (bounded).
    RaskettRun run() {
        const fs::path output = root() / "raskett-output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is opened on the file before it is copied to 2, so both streams end up in
        // it. The other way round, errors would go to the test's own output.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            // The inherited LD_LIBRARY_PATH is dropped before the new one is added, because with
            // two entries it would be unclear which one counts.
            if (!std::string_view(*variable).starts_with("LD_LIBRARY_PATH=")) {
                environment.push_back(*variable);
            }
        }
        environment.push_back(std::string("LD_LIBRARY_PATH=") + RASKETT_LIBRARY_FOLDER);
        // Pointers are taken only once environment is complete: a later push_back could move the
        // strings and leave the pointers dangling. The list must end with a null pointer.
        std::vector<char*> environmentPointers;
        for (std::string& variable : environment) {
            environmentPointers.push_back(variable.data());
        }
        environmentPointers.push_back(nullptr);
        const std::string program = (programFolder() / "raskett.exe").string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        RaskettRun result;
        const int error =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number directly. In that case there is no child to wait
        // for, so the function leaves here.
        if (error != 0) {
            ADD_FAILURE() << "raskett cannot be started: " << error;
            return result;
        }
        // This limit is in real time on the steady clock and is not shortened by the machine's
        // time factor.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        // With WNOHANG the call returns 0 as long as the child is running; anything else ends the
        // loop.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                // The child has been killed and collected by now, so status tells of the signal
                // and exitCode becomes -1.
                ADD_FAILURE() << "raskett did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readFile(output);
        return result;
    }

    // The windows belonged to the raskett process, so their records are read from the machine
    // folder rather than from memory.
    std::vector<kestro::win32::headless::WindowRecord> windows() const {
        return kestro::win32::headless::recordedWindows(root());
    }

    std::vector<std::string> startedCommandLines() const {
        std::vector<std::string> lines;
        for (const auto& process : table().list()) {
            // Only the tool's own processes count; others in the table are passed over.
            if (process.imageName == "mendor.exe") {
                lines.push_back(process.commandLine);
            }
        }
        return lines;
    }

    kestro::test::TemporaryMachine machine_;
};

TEST_F(RaskettTest, FirstInstallUnpacksTheToolShowsTheSplashAndStartsTheTool) {
    writeStandardIni();
    // The package mixes a folder entry, the tool, a file deep in the tool's folder and one outside
    // that folder, so creating folders and unpacking beside the tool are both covered.
    writePackage({{"manualUpdateKestro/", ""},
                  {kToolEntry, toolProgram("1.2.3.4")},
                  {"manualUpdateKestro/translations/de/tool_de.qm", "de"},
                  {"readme.txt", "read me"}});

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile(installedTool()), toolProgram("1.2.3.4"));
    EXPECT_EQ(readFile(installFolder() / "manualUpdateKestro/translations/de/tool_de.qm"), "de");
    EXPECT_EQ(readFile(installFolder() / "readme.txt"), "read me");
    // The folder used while unpacking must be gone after a successful install.
    EXPECT_FALSE(fs::exists(installFolder() / ".raskett-unpack"));
    // Entry dates travel with the files.
    struct stat status {};
    ASSERT_EQ(::stat((installFolder() / "readme.txt").c_str(), &status), 0);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The entry date is taken as local time, while st_mtime is UTC, so the zone's present offset
    // is added back. At one hour east of UTC the file holds 1614830768, and adding 3600 gives the
    // expected number.
    EXPECT_EQ(status.st_mtime + local.tm_gmtoff, 1614834368);  // 2021-03-04 05:06:08 local

    // The machine recorded the start, and the tool saw its one argument.
    EXPECT_EQ(startedCommandLines(), std::vector<std::string>{kStartedCommandLine});
    EXPECT_EQ(waitForFile(root() / "tool-arguments"), "ManualProtection\n");
    EXPECT_NE(result.output.find(std::string("cmd:") + kStartedCommandLine), std::string::npos);

    // The splash: the bitmap's size, centred, topmost for the first phase, then brought to the
    // foreground, and closed once the tool runs.
    const auto shown = windows();
    // Exactly one window is expected, and the assertion guards the access to shown[0].
    ASSERT_EQ(shown.size(), 1u);
    const auto& splash = shown[0];
    EXPECT_EQ(splash.className, "OrbaloProClass");
    EXPECT_EQ(splash.width, kSplashWidth);
    EXPECT_EQ(splash.height, kSplashHeight);
    // On a screen of 1920 by 1080 the centred splash lies at x = 880 and y = 495.
    EXPECT_EQ(splash.x, (1920 - kSplashWidth) / 2);
    EXPECT_EQ(splash.y, (1080 - kSplashHeight) / 2);
    EXPECT_TRUE(splash.destroyed);
    // The whole list is compared, so a missing, additional or reordered event fails the test.
    EXPECT_EQ(splash.events, (std::vector<std::string>{"create topmost", "show", "paint",
                                                       "notopmost", "foreground", "destroy"}));
    ASSERT_FALSE(splash.screenshot.empty());
    const auto picture = kestro::test::readPng(splash.screenshot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, splashImage().pixels);

    // One example screenshot stays in the build output for people to look at.
    fs::create_directories(RASKETT_SCREENSHOT_FOLDER);
    // The folder outlives a test run, and without overwrite_existing the copy would throw when an
    // earlier picture is there.
    fs::copy_file(splash.screenshot, fs::path(RASKETT_SCREENSHOT_FOLDER) / "raskett-splash.png",
                  fs::copy_options::overwrite_existing);
}

// installs says whether the packaged version has to replace the installed one; if not, the
// installed tool is the one started.
struct VersionCase {
    const char* name;
    const char* installed;
    const char* packaged;
    bool installs;
};

class RaskettVersionTest : public RaskettTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(RaskettVersionTest, InstallsOnlyANewerPackageAndStartsTheTool) {
    writeStandardIni();
    installTool(GetParam().installed);
    // This file is in the old tool folder but not in the package, so its presence afterwards tells
    // whether the folder was replaced.
    std::ofstream(installedTool().parent_path() / "settings.dat") << "kept unless installed";
    writePackage({{kToolEntry, toolProgram(GetParam().packaged)}});

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string expected = GetParam().installs ? GetParam().packaged : GetParam().installed;
    EXPECT_EQ(readFile(installedTool()), toolProgram(expected));
    // An install replaces the whole tool folder.
    EXPECT_EQ(fs::exists(installedTool().parent_path() / "settings.dat"), !GetParam().installs);
    EXPECT_EQ(startedCommandLines(), std::vector<std::string>{kStartedCommandLine});
    // No copy of the tool may stay behind in the Temp folder, whether or not the package was
    // installed.
    EXPECT_FALSE(fs::exists(root() / "C/Users/kestro/AppData/Local/Temp/mendor.exe"));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, RaskettVersionTest,
    testing::Values(VersionCase{"NewerByNumberNotByText", "1.2.3.4", "1.2.10.0", true},
                    VersionCase{"Older", "1.3.0.0", "1.2.9.9", false},
                    VersionCase{"Same", "1.2.3.4", "1.2.3.4", false},
                    VersionCase{"NewerInTheLastPart", "2.0.0.0", "2.0.0.1", true}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// These ini files leave raskett without a usable splash image, which it treats as nothing to do
// and not as an error.
struct NoSplashCase {
    const char* name;
    const char* ini;
};

class RaskettNoSplashTest : public RaskettTest, public testing::WithParamInterface<NoSplashCase> {};

TEST_P(RaskettNoSplashTest, DoesNothing) {
    writeIni(GetParam().ini);
    // The package is present and its tool has a version, so a missing package cannot be why
    // nothing happens.
    writePackage({{kToolEntry, toolProgram("1.0.0.0")}});

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Not even the install folder is created, no process is recorded and no window is shown.
    EXPECT_FALSE(fs::exists(installFolder()));
    EXPECT_TRUE(table().list().empty());
    EXPECT_TRUE(windows().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ini, RaskettNoSplashTest,
    testing::Values(NoSplashCase{"NoImageKey", "[updateKestro]\nzipFilePath=tool.zip\n"},
                    NoSplashCase{"ImageFileMissing",
                                 "[updateKestro]\ninitImg=none.bmp\nzipFilePath=tool.zip\n"},
                    NoSplashCase{"KeyInAnotherSection",
                                 "[other]\ninitImg=splash.bmp\n[updateKestro]\n"
                                 "zipFilePath=tool.zip\n"}),
    [](const testing::TestParamInfo<NoSplashCase>& info) { return info.param.name; });

// message is searched for within the output, not compared with all of it.
struct RefusalCase {
    const char* name;
    const char* ini;
    const char* message;
};

class RaskettRefusalTest : public RaskettTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RaskettRefusalTest, EndsWithExitCodeOne) {
    writeIni(GetParam().ini);
    // A folder with a package's name; only the PackageIsAFolder case points its ini at it.
    fs::create_directories(programFolder() / "folder.zip");
    // The splash has to be usable here, or raskett would end quietly with code 0 before it comes
    // to the package.
    kestro::test::writeBitmap(programFolder() / "splash.bmp",
                              kestro::test::solidImage(4, 4, kBlue));

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
    // The refusal comes before the splash, so no window may have been recorded.
    EXPECT_TRUE(windows().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Start, RaskettRefusalTest,
    testing::Values(RefusalCase{"NoPackageKey", "[updateKestro]\ninitImg=splash.bmp\n",
                                "'update ini is data failed"},
                    RefusalCase{"PackageMissing",
                                "[updateKestro]\ninitImg=splash.bmp\nzipFilePath=none.zip\n",
                                "zip file can't find-2"},
                    RefusalCase{"PackageIsAFolder",
                                "[updateKestro]\ninitImg=splash.bmp\nzipFilePath=folder.zip\n",
                                "zip file can't find-1"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A line longer than the ini reader's line stays one line: the tail of a comment is never read
// as a key of its own.
TEST_F(RaskettTest, OverLongIniLineSetsNoKeyWithItsTail) {
    // The comment line has 1 + 198 + 21 = 220 characters. A reader that cut it after 199 would
    // take the rest, zipFilePath=other.zip, for a key.
    writeIni("[updateKestro]\ninitImg=splash.bmp\nzipFilePath=tool.zip\n;" + std::string(198, 'c') +
             "zipFilePath=other.zip\n");
    kestro::test::writeBitmap(programFolder() / "splash.bmp", splashImage());
    writePackage({{kToolEntry, toolProgram("1.0.0.0")}});
    // The second package is a working one with a different version, so the installed tool shows
    // which of the two was read.
    kestro::test::writePackage(programFolder() / "other.zip",
                               {{kToolEntry, toolProgram("6.6.6.6")}});

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile(installedTool()), toolProgram("1.0.0.0"));
    EXPECT_EQ(startedCommandLines(), std::vector<std::string>{kStartedCommandLine});
}

TEST_F(RaskettTest, NoIniFileEndsWithExitCodeOne) {
    // The program folder holds nothing but raskett.exe at this point, since no test helper has
    // written to it.
    EXPECT_EQ(run().exitCode, 1);
}

TEST_F(RaskettTest, RunningToolRefusesTheStart) {
    writeStandardIni();
    writePackage({{kToolEntry, toolProgram("1.0.0.0")}});
    // Another copy of the tool runs on the machine (a stand-in that is no host program).
    fs::create_directories(root() / "C" / "Other");
    std::ofstream(root() / "C" / "Other" / "mendor.exe") << "a running tool";
    // An array and not a literal, because CreateProcessW may write to its command line. With a
    // null application name, the program is taken from this text.
    wchar_t commandLine[] = L"C:\\Other\\mendor.exe";
    STARTUPINFOW startup{};
    PROCESS_INFORMATION running{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &running));

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("application is running"), std::string::npos);
    // The refusal comes before unpacking and before the splash, so neither the install folder nor
    // a window may exist.
    EXPECT_FALSE(fs::exists(installFolder()));
    EXPECT_TRUE(windows().empty());
    // Closing the handles does not end the process; TearDown does that through the process table.
    CloseHandle(running.hThread);
    CloseHandle(running.hProcess);
}

TEST_F(RaskettTest, MacMetadataEntriesAreIgnored) {
    writeStandardIni();
    // The second entry ends in a name much like the tool's, but belongs to the metadata folder.
    // Neither it nor its folder may reach the install folder.
    writePackage({{"__MACOSX/", ""},
                  {"__MACOSX/manualUpdateKestro/._mendor.exe", "resource fork"},
                  {kToolEntry, toolProgram("1.0.0.0")}});

    EXPECT_EQ(run().exitCode, 0);
    EXPECT_EQ(readFile(installedTool()), toolProgram("1.0.0.0"));
    EXPECT_FALSE(fs::exists(installFolder() / "__MACOSX"));
}

// shownColor tells which of the two bitmaps was on the screen, since each is filled with one
// colour.
struct LanguageCase {
    const char* name;
    uint16_t language;
    uint32_t shownColor;
};

class RaskettLanguageTest : public RaskettTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(RaskettLanguageTest, SimplifiedChineseShowsItsOwnSplash) {
    // SetUp has already saved a machine; the language is added to the same builder and saved again
    // before raskett starts.
    machine_.builder().uiLanguage(GetParam().language).save();
    writeIni("[updateKestro]\ninitImg=splash.bmp\ninitSCImg=splash_sc.bmp\nzipFilePath=tool.zip\n");
    kestro::test::writeBitmap(programFolder() / "splash.bmp",
                              kestro::test::solidImage(8, 6, kBlue));
    kestro::test::writeBitmap(programFolder() / "splash_sc.bmp",
                              kestro::test::solidImage(8, 6, kRed));
    writePackage({{kToolEntry, toolProgram("1.0.0.0")}});

    EXPECT_EQ(run().exitCode, 0);
    const auto shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    const auto picture = kestro::test::readPng(shown[0].screenshot);
    ASSERT_TRUE(picture);
    // Both bitmaps are of a single colour, so one pixel is enough to tell them apart.
    EXPECT_EQ(picture->pixels[0], GetParam().shownColor);
}

// 0x0404 and 0x0804 share the primary language 4 and differ in the sublanguage, so the second case
// fails if only the primary language is compared.
INSTANTIATE_TEST_SUITE_P(Languages, RaskettLanguageTest,
                         testing::Values(LanguageCase{"SimplifiedChinese", 0x0804, kRed},
                                         LanguageCase{"TraditionalChinese", 0x0404, kBlue},
                                         LanguageCase{"English", 0x0409, kBlue}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return info.param.name;
                         });

TEST_F(RaskettTest, DamagedPackageKeepsTheInstalledTool) {
    writeStandardIni();
    installTool("1.0.0.0");
    // The damaged text is in the second entry, so the newer tool before it is intact. It must
    // still not be installed: the package counts as a whole.
    writePackage({{kToolEntry, toolProgram("2.0.0.0")},
                  {"manualUpdateKestro/library.dll", "STORED-DATA of a library"}});
    kestro::test::damagePackage(programFolder() / "tool.zip", "STORED-DATA");

    const RaskettRun result = run();

    // A damaged package is no failure of the start: raskett keeps the old tool, starts it and ends
    // with code 0.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("the installed tool is kept"), std::string::npos) << result.output;
    EXPECT_EQ(readFile(installedTool()), toolProgram("1.0.0.0"));
    EXPECT_FALSE(fs::exists(installedTool().parent_path() / "library.dll"));
    EXPECT_EQ(startedCommandLines(), std::vector<std::string>{kStartedCommandLine});
}

// Without a tool nothing is started, and the splash stays its full 45 seconds of machine time.
TEST_F(RaskettTest, DamagedPackageWithoutInstalledToolStartsNothing) {
    writeStandardIni();
    // Here the text to be damaged is part of the tool entry itself, and no older tool is installed
    // to fall back on.
    writePackage({{kToolEntry, toolProgram("2.0.0.0") + "STORED-DATA"}});
    kestro::test::damagePackage(programFolder() / "tool.zip", "STORED-DATA");
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    // The counter is read before and after the run and measures in machine time, where 450 ms of
    // real time are 45 seconds.
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);

    const RaskettRun result = run();

    QueryPerformanceCounter(&after);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(fs::exists(installedTool()));
    EXPECT_NE(result.output.find("nothing is started"), std::string::npos) << result.output;
    EXPECT_TRUE(table().list().empty());
    // The whole-number division drops the fraction, so 44.9 seconds count as 44 and fail.
    EXPECT_GE((after.QuadPart - before.QuadPart) / frequency.QuadPart, 45);
    const auto shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].destroyed);
}

// minizip stops every entry at its declared size, so a package that declares more than the disk
// has free is refused before anything is unpacked; the installed tool stays and is started.
TEST_F(RaskettTest, PackageLargerThanTheFreeSpaceKeepsTheInstalledTool) {
    // 1 << 20 is 1 MiB of free space, while the filler entry below declares 4 MiB. Its zeros pack
    // very small, so the size that counts is the unpacked one, not that of the zip.
    machine_.builder().systemFreeBytes(1 << 20).save();
    writeStandardIni();
    installTool("1.0.0.0");
    writePackage({{kToolEntry, toolProgram("2.0.0.0")},
                  {"manualUpdateKestro/filler.bin", std::string(4 << 20, '\0')}});

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("no room for the package"), std::string::npos) << result.output;
    EXPECT_EQ(readFile(installedTool()), toolProgram("1.0.0.0"));
    // Neither a part of the package nor the unpacking folder may be left, and the old tool is
    // started as usual.
    EXPECT_FALSE(fs::exists(installedTool().parent_path() / "filler.bin"));
    EXPECT_FALSE(fs::exists(installFolder() / ".raskett-unpack"));
    EXPECT_EQ(startedCommandLines(), std::vector<std::string>{kStartedCommandLine});
}

class RaskettHostileEntryTest : public RaskettTest,
                                public testing::WithParamInterface<const char*> {};

TEST_P(RaskettHostileEntryTest, WritesNothingOutsideTheInstallFolder) {
    writeStandardIni();
    installTool("1.0.0.0");
    writePackage({{kToolEntry, toolProgram("2.0.0.0")}, {GetParam(), "escaped"}});

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("entry refused"), std::string::npos) << result.output;
    // Walks the whole machine folder and not only the install folder, so a file that landed
    // elsewhere on the machine is found as well.
    for (const auto& item : fs::recursive_directory_iterator(root())) {
        EXPECT_NE(item.path().filename(), "escaped.txt") << item.path();
    }
    EXPECT_EQ(readFile(installedTool()), toolProgram("1.0.0.0"));
}

// The names climb with "..", start at the root, name a drive or name a network share, with both
// kinds of slash. "C:escaped.txt" has no slash after the drive and is relative to that drive's
// current folder; "manualUpdateKestro/../../escaped.txt" starts inside the tool folder and climbs
// out later.
INSTANTIATE_TEST_SUITE_P(Names, RaskettHostileEntryTest,
                         testing::Values("../escaped.txt", "../../escaped.txt", "/escaped.txt",
                                         "C:/escaped.txt", "C:escaped.txt",
                                         "manualUpdateKestro/../../escaped.txt", "..\\escaped.txt",
                                         "\\escaped.txt", "//server/share/escaped.txt",
                                         "\\\\server\\share\\escaped.txt"));

class RaskettHostileArchiveTest : public RaskettTest,
                                  public testing::WithParamInterface<kestro::test::HostileArchive> {
};

// The hostile-archive table, each archive with the tool beside its entries. raskett writes link
// entries as plain files, so only the archives every program refuses and those whose names
// Windows does not write as themselves must be refused here (the installed tool then stays);
// whatever happens, nothing lands outside the install folder and no link is made.
TEST_P(RaskettHostileArchiveTest, WritesAndLinksNothingOutside) {
    using kestro::test::Refusal;
    machine_.builder().systemFreeBytes(kestro::test::kHostileFreeBytes).save();
    writeStandardIni();
    installTool("1.0.0.0");
    std::vector<kestro::test::ZipEntry> entries = {
        {.name = kToolEntry, .content = toolProgram("2.0.0.0")}};
    // The archive's own entries follow the tool. They are built for a folder named outside, which
    // lies in the machine but not in the install folder.
    for (kestro::test::ZipEntry& entry : GetParam().entries(root() / "outside")) {
        entries.push_back(std::move(entry));
    }
    const fs::path package = programFolder() / "tool.zip";
    kestro::test::writeZip(package, entries);
    // damage may be empty. It works on the finished file, so it has to run after writeZip.
    if (GetParam().damage) {
        GetParam().damage(package);
    }

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0) << result.output;
    // For these kinds the old version must still be there, and for Refusal::Never the new one. Any
    // other kind takes neither branch and is held only to the checks below.
    if (GetParam().refusal == Refusal::ByEveryProgram || GetParam().refusal == Refusal::OnWindows ||
        GetParam().refusal == Refusal::WhenPathsAreShort) {
        EXPECT_EQ(readFile(installedTool()), toolProgram("1.0.0.0")) << result.output;
    } else if (GetParam().refusal == Refusal::Never) {
        EXPECT_EQ(readFile(installedTool()), toolProgram("2.0.0.0")) << result.output;
    }
    // These two checks apply to all archives, whether the package was installed or refused.
    EXPECT_EQ(kestro::test::escapedFiles({root()}, installFolder()), std::vector<fs::path>{});
    EXPECT_EQ(kestro::test::linksIn(installFolder()), std::vector<fs::path>{});
    if (!GetParam().loneFile.empty()) {
        std::vector<fs::path> expected = {installedTool()};
        if (readFile(installedTool()) == toolProgram("2.0.0.0")) {
            expected.push_back(installFolder() / GetParam().loneFile);
        }
        // Vectors compare element by element, so the expected paths are put in order first.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kestro::test::filesIn(installFolder()), expected) << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, RaskettHostileArchiveTest,
                         testing::ValuesIn(kestro::test::hostileArchives()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaskettTest, ReplacingTheToolNeverFollowsLinksOutOfItsFolder) {
    writeStandardIni();
    installTool("1.0.0.0");
    fs::create_directories(root() / "C" / "precious");
    std::ofstream(root() / "C" / "precious" / "keep.txt") << "keep";
    // The old tool folder gets one link to a folder and one to a file, both leading outside.
    // Installing replaces that folder, and a removal that followed the links would delete
    // keep.txt.
    fs::create_directory_symlink(root() / "C" / "precious",
                                 installedTool().parent_path() / "linked");
    fs::create_symlink(root() / "C" / "precious" / "keep.txt",
                       installedTool().parent_path() / "linked-file");
    writePackage({{kToolEntry, toolProgram("2.0.0.0")}});

    EXPECT_EQ(run().exitCode, 0);
    EXPECT_EQ(readFile(installedTool()), toolProgram("2.0.0.0"));
    EXPECT_EQ(readFile(root() / "C" / "precious" / "keep.txt"), "keep");
    // exists() follows links, and the target folder is still there with its file, so false means
    // that the link itself is gone.
    EXPECT_FALSE(fs::exists(installedTool().parent_path() / "linked"));
}

TEST_F(RaskettTest, OverLongPathsInTheOldToolFolderFailCleanly) {
    writeStandardIni();
    installTool("1.0.0.0");
    // The Windows path of this file is far longer than MAX_PATH.
    const fs::path deep = installedTool().parent_path() / std::string(100, 'a') /
                          std::string(100, 'b') / std::string(100, 'c');
    // Each name has 100 characters, which the host allows for a single name; only together do they
    // exceed the 260 of MAX_PATH.
    fs::create_directories(deep);
    std::ofstream(deep / "deep.txt") << "deep";
    writePackage({{kToolEntry, toolProgram("2.0.0.0")}});

    const RaskettRun result = run();

    EXPECT_EQ(result.exitCode, 0);
    // The ANSI calls refuse the deepest folder's listing pattern: ERROR_FILENAME_EXCED_RANGE.
    EXPECT_NE(result.output.find("Couldn't open the directory - error = 206"), std::string::npos)
        << result.output;
    // The old folder could not be listed to its end, yet the new tool must be in place and
    // started.
    EXPECT_EQ(readFile(installedTool()), toolProgram("2.0.0.0"));
    EXPECT_EQ(startedCommandLines(), std::vector<std::string>{kStartedCommandLine});
}

}  // namespace
