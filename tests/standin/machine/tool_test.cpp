/*
 * Runs the command-line tool as a user would, through a shell, and judges it by its exit status
 * and its output. Most tests create a machine folder first, let the tool change or use it, and
 * then load the same folder through the library to see what really happened. That folder is all
 * the tool and the test share. Programs that must keep running are started on a second thread, and
 * the test waits until they show up in the machine's process table before it acts on them.
 */
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "kestro/machine/machine.h"
#include "kestro/machine/process_table.h"
#include "kestro_test/temporary_machine.h"

namespace {

struct ToolResult {
    // The tool's exit status, already taken out of the value that `pclose` returns.
    int status;
    std::string output;
};

// Runs kestro-machine with `arguments` (already quoted for the shell).
ToolResult runTool(const std::string& arguments) {
    // Error messages are merged into the output, so a failed check can print them.
    std::string command = std::string("'") + KESTRO_MACHINE_TOOL + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolResult result{-1, {}};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.output += buffer;
    }
    // `pclose` also waits for the tool to end, so its effects on the folder are complete when this
    // returns.
    result.status = WEXITSTATUS(::pclose(pipe));
    return result;
}

TEST(KestroMachineToolTest, CreatePlugShowUnplug) {
    kestro::test::TemporaryFolder folder;
    // Quoted for the shell, because it is pasted into a command line.
    const std::string dir = "'" + (folder.path() / "m").string() + "'";
    ASSERT_EQ(runTool("create " + dir).status, 0);

    ToolResult plugged =
        runTool("plug " + dir + " kestro-emea-vx10 --drive E: --volume KZ --serial 'ab 12  x '");
    ASSERT_EQ(plugged.status, 0) << plugged.output;
    // The first line of output is the id of the new plug, which `show` prints and `unplug` takes.
    const std::string id = plugged.output.substr(0, plugged.output.find('\n'));

    const auto machine = kestro::machine::Machine::load(folder.path() / "m");
    ASSERT_EQ(machine.volumes().size(), 1u);
    EXPECT_EQ(machine.volumes()[0].name, "KZ");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "m" / "Volumes" / "KZ"));

    ToolResult shown = runTool("show " + dir);
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.output.find("volume KZ plug " + id + " drive E:"), std::string::npos)
        << shown.output;
    EXPECT_NE(shown.output.find("usb 05dd:e004"), std::string::npos) << shown.output;

    EXPECT_EQ(runTool("unplug " + dir + " " + id).status, 0);
    EXPECT_TRUE(kestro::machine::Machine::load(folder.path() / "m").volumes().empty());
}

TEST(KestroMachineToolTest, RejectsWrongUse) {
    kestro::test::TemporaryFolder folder;
    const std::string dir = "'" + (folder.path() / "m").string() + "'";
    ASSERT_EQ(runTool("create " + dir).status, 0);
    // Status 2 stands for a command line the tool cannot use, such as an unknown device or an
    // option without its value. Status 1 stands for a proper command that could not be carried
    // out, such as unplugging an id that does not exist.
    EXPECT_EQ(runTool("plug " + dir + " toaster").status, 2);
    EXPECT_EQ(runTool("plug " + dir + " kestro --drive").status, 2);
    EXPECT_EQ(runTool("plug " + dir + " kestro-one-vx15 --drive G:").status, 1);
    EXPECT_EQ(runTool("unplug " + dir + " n42").status, 1);
    EXPECT_EQ(runTool("show " + (folder.path() / "absent").string()).status, 1);
}

// The entries of the machine's process table named `image`, looked for until one shows or about
// ten seconds have passed.
std::vector<kestro::machine::ProcessEntry> waitForProcess(const std::filesystem::path& root,
                                                          const std::string& image) {
    const kestro::machine::ProcessTable table(kestro::machine::Machine::load(root));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::vector<kestro::machine::ProcessEntry> found;
        // The list is fetched anew on each attempt, so a program that starts late is still found.
        for (auto& process : table.list()) {
            if (process.imageName == image) {
                found.push_back(process);
            }
        }
        if (!found.empty()) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(KestroMachineToolTest, RunGivesTheProgramTheMachineAndItsExitCode) {
    kestro::test::TemporaryFolder folder;
    const std::string dir = "'" + (folder.path() / "m").string() + "'";
    ASSERT_EQ(runTool("create " + dir).status, 0);
    // The program sees its machine and finds itself in the machine's process table.
    const ToolResult ran = runTool(
        "run " + dir +
        " -- sh -c 'cat \"$KESTRO_MACHINE\"/processes/*.json > \"$KESTRO_MACHINE/seen\"; exit 7'");
    // The script is in single quotes, so `$KESTRO_MACHINE` is expanded by the program's own shell
    // and not by the one that starts the tool. A variable the tool had not set would leave `seen`
    // unwritten in this folder.
    EXPECT_EQ(ran.status, 7) << ran.output;
    std::ifstream seen(folder.path() / "m" / "seen");
    const std::string table((std::istreambuf_iterator<char>(seen)), {});
    EXPECT_NE(table.find("\"imageName\":\"sh\""), std::string::npos) << table;
    // Once it has ended, it has left the table.
    EXPECT_TRUE(kestro::machine::ProcessTable(kestro::machine::Machine::load(folder.path() / "m"))
                    .list()
                    .empty());
    // 127 is what shells report for a command that was not found. Leaving out the `--` before the
    // program is wrong use and gives 2.
    EXPECT_EQ(runTool("run " + dir + " -- /no/such/program").status, 127);
    EXPECT_EQ(runTool("run " + dir + " sh").status, 2);
}

TEST(KestroMachineToolTest, ATerminationInsideTheMachineEndsTheProgramOnly) {
    kestro::test::TemporaryFolder folder;
    const auto root = folder.path() / "m";
    const std::string dir = "'" + root.string() + "'";
    ASSERT_EQ(runTool("create " + dir).status, 0);
    // `run` returns only when its program has ended, so it needs a thread of its own. If a check
    // below fails, the future still waits for that thread when the test leaves, and the 60 seconds
    // limit this.
    auto first =
        std::async(std::launch::async, [&] { return runTool("run " + dir + " -- sleep 60"); });
    const auto running = waitForProcess(root, "sleep");
    ASSERT_EQ(running.size(), 1u);
    kestro::machine::ProcessTable(kestro::machine::Machine::load(root)).terminate(running[0].pid);
    // kestro-machine itself stays outside the table and reports how the program ended.
    EXPECT_EQ(first.get().status, 128 + 9);

    auto second =
        std::async(std::launch::async, [&] { return runTool("run " + dir + " -- sleep 60"); });
    // Without this wait, `stop` could run before the program has entered the table and find
    // nothing to end.
    ASSERT_EQ(waitForProcess(root, "sleep").size(), 1u);
    const ToolResult stopped = runTool("stop " + dir);
    // One program was running, and `stop` prints 1.
    EXPECT_EQ(stopped.output, "1\n");
    EXPECT_EQ(second.get().status, 128 + 9);
}

}  // namespace
