// kestro-macos-login, the simulated machine's login: each launch agent that runs at load starts
// as a process of the machine with its property list's program, arguments and output files.
#include <gtest/gtest.h>

#include <fstream>

#include "kestro/machine/current_machine.h"
#include "mac_machine.h"

namespace {

namespace fs = std::filesystem;

// Creates the missing folders first, since a stream does not. The stream is a temporary, so the
// list is closed and complete on disk when this returns. The body goes in as it is and must
// already be valid XML.
void writeAgentList(const fs::path& file, const std::string& body) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                           "<dict>\n"
                        << body << "</dict>\n</plist>\n";
}

class LoginTest : public testing::Test {
  protected:
    // Runs before machine_ is destroyed, so the processes are ended while the machine still
    // exists.
    void TearDown() override { kestro::test::endMachineProcesses(); }

    kestro::test::TemporaryMachine machine_;
};

// Both agents use the same program and differ in RunAtLoad, so a count of one shows that the
// second was left alone. The argument with a space must arrive as one argument.
TEST_F(LoginTest, StartsTheAgentsThatRunAtLoadWithTheirArgumentsAndOutput) {
    machine_.builder().save();
    const fs::path home = kestro::machine::currentMachine()->homeFolder();
    const fs::path agents = home / "Library" / "LaunchAgents";
    const fs::path output = home / "agent.log";
    writeAgentList(agents / "com.example.runs.plist",
                   "<key>Label</key><string>com.example.runs</string>\n"
                   "<key>ProgramArguments</key><array><string>" +
                       std::string(KESTRO_ZRA_STANDIN_PROGRAM) +
                       "</string><string>first argument</string><string>-m=Two</string>"
                       "</array>\n<key>RunAtLoad</key><true/>\n"
                       "<key>StandardOutPath</key><string>" +
                       output.string() + "</string>\n");
    writeAgentList(agents / "com.example.waits.plist",
                   "<key>Program</key><string>" + std::string(KESTRO_ZRA_STANDIN_PROGRAM) +
                       "</string>\n<key>RunAtLoad</key><false/>\n");

    kestro::test::logIn();
    // The tool returns once the agents it started are in the process table.
    EXPECT_EQ(kestro::test::processesNamed("kestro-zra-standin").size(), 1u);

    // A process may be in the table before its program has recorded its start, so this waits for
    // the record.
    ASSERT_TRUE(
        kestro::test::waitUntil([&] { return !kestro::test::zraStarts(machine_.root()).empty(); }));
    const auto starts = kestro::test::zraStarts(machine_.root());
    // Must stop the test on failure, because the next line reads starts[0].
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{"first argument", "-m=Two"}));
    EXPECT_TRUE(fs::exists(output));
}

}  // namespace
