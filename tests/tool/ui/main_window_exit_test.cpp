// The exit routine on the simulated machine: every device's LEDs back to normal, sleep allowed
// again, the home folder current, the agent started when its file exists; once per run.
#include <QDir>
#include <fstream>

#include "kestro/machine/process_table.h"
#include "kestro_win32/power.h"
#include "language_string.h"
#include "tool_window_fixture.h"
#include "window_pages.h"

namespace kestro::test {
namespace {

using machine::Shape;
namespace fs = std::filesystem;

class ExitRoutineTest : public ToolWindowTest {
  protected:
    void installAgent() {
        const fs::path agent =
            machine_.builder().machine().homeFolder() / "AppData/Local/Velmo/pellwick.exe";
        fs::create_directories(agent.parent_path());
        std::ofstream(agent) << "agent\n";
    }
    // The command lines of the agent processes the machine runs.
    std::vector<std::string> agentStarts() {
        std::vector<std::string> starts;
        const machine::ProcessTable table(machine_.builder().machine());
        for (const machine::ProcessEntry& entry : table.list()) {
            if (entry.imageName == "pellwick.exe") {
                starts.push_back(entry.commandLine);
            }
        }
        return starts;
    }
};

TEST_F(ExitRoutineTest, ClosingRestoresTheDevicesAndRestartsTheAgentOnce) {
    installAgent();
    dongle::DongleFirmware* first = plug(Shape::Kestro, "E");
    dongle::DongleFirmware* second = plug(Shape::KestroWwVx20, "F");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    // Unselected: its LEDs were written three times so far.
    window_->slot_UpdateDeviceSelectState(1, false);
    ASSERT_NO_FATAL_FAILURE(waitForEarlierReports(*first, "E"));
    ASSERT_NO_FATAL_FAILURE(waitForEarlierReports(*second, "F"));
    struct Plugged {
        dongle::DongleFirmware* firmware;
        const char* drive;
        size_t before;
    };
    const Plugged plugged[] = {{first, "E", first->keypad()->ledCommands()},
                               {second, "F", second->keypad()->ledCommands()}};

    window_->slot_CloseButton();
    EXPECT_FALSE(window_->isVisible());
    // One report each, every LED back to normal.
    for (const Plugged& entry : plugged) {
        SCOPED_TRACE(entry.drive);
        ASSERT_TRUE(entry.firmware->keypad()->waitForReports(entry.before + 1, kReportWait));
        for (size_t led = 0; led < dongle::kLedCount; ++led) {
            EXPECT_EQ(entry.firmware->keypad()->led(led).mode, dongle::LedMode::Off);
        }
    }
    EXPECT_EQ(win32::currentThreadExecutionState(), ES_CONTINUOUS);
    EXPECT_EQ(fs::canonical(QDir::currentPath().toStdString()),
              fs::canonical(machine_.builder().machine().homeFolder()));
    const std::vector<std::string> starts = agentStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts.front().find("AppData/Local/Velmo/pellwick.exe"), std::string::npos);

    // Once per run: a second exit writes and starts nothing. Each dongle has then had the exit's
    // report and the marker that follows it, nothing else.
    window_->_closeApp();
    EXPECT_EQ(agentStarts().size(), 1u);
    for (const Plugged& entry : plugged) {
        SCOPED_TRACE(entry.drive);
        ASSERT_NO_FATAL_FAILURE(waitForEarlierReports(*entry.firmware, entry.drive));
        EXPECT_EQ(entry.firmware->keypad()->ledCommands(), entry.before + 2);
    }
}

TEST_F(ExitRoutineTest, WithoutDevicesOrAgentNothingIsWrittenOrStarted) {
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    window_->slot_CloseButton();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(agentStarts().empty());
    EXPECT_EQ(win32::currentThreadExecutionState(), ES_CONTINUOUS);
}

}  // namespace
}  // namespace kestro::test
