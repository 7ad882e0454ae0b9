// Processes started inside the simulated machine: the process table, snapshots, termination.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "command_line.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro_test/temporary_machine.h"
#include "kestro_test/win32_files.h"

namespace {

namespace fs = std::filesystem;
using kestro::machine::ProcessTable;

// Bounded wait for a condition that another process brings about.
template <typename Condition>
bool waitFor(Condition condition) {
    // The steady clock is unaffected by changes to the system time, which could otherwise cut the
    // wait short or stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the deadline, so it is evaluated at least once. Running out
    // of time only returns false, and the caller has to assert the result.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<std::string> snapshotNames() {
    std::vector<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry{};
    // Process32First fails unless the caller has set the size of the structure.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        names.push_back(entry.szExeFile);
    }
    // Holds for an empty snapshot too, where Process32First itself returns false with this error.
    // Other failures are therefore not mistaken for an empty list.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    CloseHandle(snapshot);
    return names;
}

class ProcessesTest : public testing::Test {
  protected:
    // Builds a new table object from the current machine on each call, so no test keeps one across
    // a start or a termination.
    ProcessTable table() const { return ProcessTable(*kestro::machine::currentMachine()); }

    // Runs even when an ASSERT has ended the test early, so a script still in its sleep is not
    // left behind. `machine_` is still alive here, since members are destroyed only after
    // TearDown.
    void TearDown() override {
        for (const auto& process : table().list()) {
            table().terminate(process.pid);
        }
    }

    kestro::test::TemporaryMachine machine_;
};

TEST_F(ProcessesTest, ScriptRunsWithItsArgumentsAndIsListedUntilTerminated) {
    const fs::path tool = machine_.root() / "C" / "Tools" / "tool.exe";
    const fs::path arguments = machine_.root() / "arguments";
    // The script records one argument per line and then replaces its shell with sleep, so the
    // process started stays the one to be terminated, and it lives long enough to be inspected.
    kestro::test::writeStandInExecutable(
        tool, "1.0.0.0", "printf '%s\\n' \"$@\" > \"" + arguments.string() + "\"\nexec sleep 30\n");
    // Windows knows no execute permission, so the program must start without the host's.
    fs::permissions(tool, fs::perms::owner_exec, fs::perm_options::remove);

    // A writable array, since CreateProcessA takes a non-const command line. After C++ unescaping
    // the last argument reads a\"b, which the script must receive as a"b.
    char commandLine[] = "\"C:\\Tools\\tool.exe\" ManualProtection \"two words\" a\\\"b";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &information));
    // CreateProcessA does not wait for the script. The shell creates the output file before printf
    // fills it, so existence alone would allow an empty read.
    ASSERT_TRUE(waitFor([&] { return fs::exists(arguments) && fs::file_size(arguments) > 0; }));
    std::ifstream in(arguments);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recorded, "ManualProtection\ntwo words\na\"b\n");

    const auto entry = table().find(information.dwProcessId);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->imageName, "tool.exe");
    EXPECT_EQ(entry->windowsPath, "C:\\Tools\\tool.exe");
    EXPECT_EQ(entry->commandLine, commandLine);
    EXPECT_EQ(snapshotNames(), std::vector<std::string>{"tool.exe"});

    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
    ASSERT_TRUE(TerminateProcess(information.hProcess, 9));
    // The handle still serves after the process has ended: the exit code is the 9 given to
    // TerminateProcess, and ending it a second time fails.
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 9u);
    EXPECT_TRUE(snapshotNames().empty());
    EXPECT_FALSE(TerminateProcess(information.hProcess, 9));
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
}

TEST_F(ProcessesTest, EndedHostProcessIsDroppedFromTheTable) {
    const fs::path tool = machine_.root() / "C" / "quick.exe";
    kestro::test::writeStandInExecutable(tool, "1.0.0.0", "exit 3\n");
    wchar_t commandLine[] = L"C:\\quick";  // ".exe" is added as Windows does
    STARTUPINFOW startup{};
    PROCESS_INFORMATION information{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &information));
    // Starts as STILL_ACTIVE, so the wait ends only after a successful call has stored a real exit
    // code.
    DWORD exitCode = STILL_ACTIVE;
    ASSERT_TRUE(waitFor([&] {
        return GetExitCodeProcess(information.hProcess, &exitCode) && exitCode != STILL_ACTIVE;
    }));
    EXPECT_EQ(exitCode, 3u);
    // The entry is gone even though the process handle is still open.
    EXPECT_TRUE(table().list().empty());
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
}

TEST_F(ProcessesTest, OtherFilesRunUntilTerminatedWithoutAHostProcess) {
    const fs::path tool = machine_.root() / "C" / "data.exe";
    std::ofstream(tool) << "not a host program";
    wchar_t commandLine[] = L"\"C:\\data.exe\" x";
    STARTUPINFOW startup{};
    PROCESS_INFORMATION information{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &information));
    const auto entry = table().find(information.dwProcessId);
    ASSERT_TRUE(entry);
    // The file is plain text that the host could not run, yet the start succeeds and the table
    // lists it with no host process behind it. Nothing would end it by itself, so it lasts until
    // TerminateProcess.
    EXPECT_FALSE(entry->host);
    EXPECT_EQ(snapshotNames(), std::vector<std::string>{"data.exe"});
    EXPECT_TRUE(TerminateProcess(information.hProcess, 0));
    EXPECT_TRUE(snapshotNames().empty());
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
}

TEST_F(ProcessesTest, MissingExecutableIsNotStarted) {
    wchar_t commandLine[] = L"\"C:\\missing.exe\" ManualProtection";
    STARTUPINFOW startup{};
    PROCESS_INFORMATION information{};
    EXPECT_FALSE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &information));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(table().list().empty());
}

// A host process that the machine did not start is never listed nor ended through the table.
TEST_F(ProcessesTest, TableRefusesEntriesOfReusedPids) {
    kestro::machine::ProcessEntry entry;
    entry.imageName = "impostor.exe";
    // The pid is that of the running test, so it does exist on the host; only the start value
    // fails to match. If the table went by pid alone, the terminate below would end the test
    // itself.
    entry.host = kestro::machine::HostProcess{static_cast<int>(::getpid()), 1};  // wrong start
    const auto stored = table().add(entry);
    EXPECT_FALSE(table().find(stored.pid));
    EXPECT_FALSE(table().terminate(stored.pid));
    EXPECT_TRUE(table().list().empty());
}

struct CommandLineCase {
    const char* line;
    // Includes the program name as the first element.
    std::vector<std::string> arguments;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SplitsAsTheRuntimeDoes) {
    EXPECT_EQ(kestro::win32::splitCommandLine(GetParam().line), GetParam().arguments);
}

// Before a quote, backslashes count in pairs: three and a quote give one backslash and a literal
// quote (a\\\"b becomes a\"b), two give one backslash and the quote closes. Elsewhere they stay as
// they are, as in a\\b. A doubled quote inside quotes is a literal one, and "" alone is an empty
// argument. The program name follows simpler rules: in "C:\dir\"tool the backslash does not escape
// the quote, so the result is C:\dir\tool.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineTest,
    testing::Values(CommandLineCase{R"("C:/a b/t.exe" ManualProtection)",
                                    {"C:/a b/t.exe", "ManualProtection"}},
                    CommandLineCase{R"(C:\a\t.exe  x	y)", {R"(C:\a\t.exe)", "x", "y"}},
                    CommandLineCase{R"(t "a b" c)", {"t", "a b", "c"}},
                    CommandLineCase{R"(t a\\\"b)", {"t", R"(a\"b)"}},
                    CommandLineCase{R"(t "a\\" b)", {"t", R"(a\)", "b"}},
                    CommandLineCase{R"(t a\\b c\)", {"t", R"(a\\b)", R"(c\)"}},
                    CommandLineCase{R"(t "say ""hi""")", {"t", R"(say "hi")"}},
                    CommandLineCase{R"(t "")", {"t", ""}},
                    CommandLineCase{R"("C:\dir\"tool x)", {R"(C:\dir\tool)", "x"}}));

}  // namespace
