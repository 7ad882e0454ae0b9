#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "kestro/machine/machine.h"
#include "kestro_test/temporary_machine.h"

namespace {

struct ToolResult {
    int status;
    std::string output;
};

// Runs kestro-machine with `arguments` (already quoted for the shell).
ToolResult runTool(const std::string& arguments) {
    std::string command = std::string(KESTRO_MACHINE_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolResult result{-1, {}};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.output += buffer;
    }
    result.status = WEXITSTATUS(::pclose(pipe));
    return result;
}

TEST(KestroMachineToolTest, CreatePlugShowUnplug) {
    kestro::test::TemporaryFolder folder;
    const std::string dir = "'" + (folder.path() / "m").string() + "'";
    ASSERT_EQ(runTool("create " + dir).status, 0);

    ToolResult plugged =
        runTool("plug " + dir + " kestro-emea-vx10 --drive E: --volume KZ --serial 'ab 12  x '");
    ASSERT_EQ(plugged.status, 0) << plugged.output;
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
    EXPECT_EQ(runTool("plug " + dir + " toaster").status, 2);
    EXPECT_EQ(runTool("plug " + dir + " kestro --drive").status, 2);
    EXPECT_EQ(runTool("plug " + dir + " kestro-one-vx15 --drive G:").status, 1);
    EXPECT_EQ(runTool("unplug " + dir + " n42").status, 1);
    EXPECT_EQ(runTool("show " + (folder.path() / "absent").string()).status, 1);
}

}  // namespace
