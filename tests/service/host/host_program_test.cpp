// The C host program run from a dongle's volume, as the main program is: it loads the library
// by base name from its own folder, starts it for the dongle it runs from, prints the codes of
// the button presses that the dongle's keypad plays, and its LED commands reach the dongle. The
// host ends with the library's threads still running, as every host does.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../api/service_host.h"
#include "tessaro/error_codes.h"
#include "tessaro/kestro_keypad.h"
#include "vornik/device_info.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;
namespace kd = kestro::dongle;
using namespace std::chrono_literals;

// The host program, started with its standard input and output on pipes; the lines it printed.
class HostProcess {
  public:
    explicit HostProcess(const fs::path& program) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string path = program.string();
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        if (spawned != 0) {
            close(output[0]);
            throw std::runtime_error("the host program did not start");
        }
        reader_ = std::thread([this, fd = output[0]] { readLines(fd); });
    }

    ~HostProcess() {
        closeInput();
        if (!exited_) {
            kill(pid_, SIGKILL);  // a test that failed half-way: end the host it started
            waitpid(pid_, nullptr, 0);
        }
        reader_.join();
    }

    void send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Waits up to 20 s until the host printed `line`.
    testing::AssertionResult waitForLine(const std::string& line) {
        std::unique_lock lock(mutex_);
        if (printed_.wait_for(lock, 20s, [&] {
                return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
            })) {
            return testing::AssertionSuccess();
        }
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "no line \"" << line << "\"; the host printed:";
        for (const std::string& printed : lines_) {
            failure << "\n  " << printed;
        }
        return failure;
    }

    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    // Closes the host's input and waits for its end; the exit status.
    int waitForExit() {
        closeInput();
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return status;
    }

  private:
    void closeInput() {
        if (input_ >= 0) {
            close(input_);
            input_ = -1;
        }
    }

    void readLines(int fd) {
        std::string pending;
        char buffer[512];
        ssize_t count;
        while ((count = read(fd, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<size_t>(count));
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::lock_guard lock(mutex_);
                lines_.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                printed_.notify_all();
            }
        }
        close(fd);
    }

    pid_t pid_ = -1;
    int input_ = -1;
    bool exited_ = false;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable printed_;
    std::vector<std::string> lines_;
};

// Places the host program where the main program lives on a dongle (the volume's root on
// Windows, the executable folder of an application bundle on the volume on macOS), with the
// library and what it links next to it.
fs::path installOnVolume(const km::Machine& machine) {
    const fs::path volume = machine.volumeFolder(machine.volumes().front());
#ifdef ZD_FLAVOUR_WINDOWS
    const fs::path folder = volume;
#else
    const fs::path folder = volume / "Host.app" / "Contents" / "MacOS";
#endif
    fs::create_directories(folder);
    const fs::path built = HOST_PROGRAM_PATH;
    fs::copy_file(built, folder / built.filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(built.parent_path())) {
        if (entry.path().filename().string().find(".so") != std::string::npos) {
            fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    return folder / built.filename();
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

TEST(HostProgram, RunsFromTheDongleAndDrivesItsKeypadAndLeds) {
    kestro::test::ServedMachine machine;
    machine.add(km::Shape::KestroEmeaVx20, {.drive = "E:", .serial = "WIFI0001"});
    const fs::path program = installOnVolume(machine.description());
    DeviceInfo identity{};
    ASSERT_EQ(License_DeviceInfoGet(kestro::test::volumeLibraryPath(machine.description()).c_str(),
                                    &identity),
              0);

    HostProcess host(program);
    ASSERT_TRUE(host.waitForLine("version = 7 size = " + std::to_string(70 * sizeof(void*))));
    ASSERT_TRUE(host.waitForLine("init = 0x00000000"));
    EXPECT_TRUE(host.waitForLine("model = 4"));
    EXPECT_TRUE(host.waitForLine("wifi = 1"));
    ASSERT_TRUE(host.waitForLine("button " + hex(ZD_KESTRO_CODE_CONNECTED)));
    EXPECT_TRUE(host.waitForLine("wifi 1"));

    host.send("device-info");
    EXPECT_TRUE(
        host.waitForLine("device-info = 0x00000000 type = 1 vid = " + std::string(identity.vid) +
                         " pid = " + std::string(identity.pid) + " serial = WIFI0001"));
    host.send("keypad-model");
    EXPECT_TRUE(host.waitForLine("keypad-model = " + std::to_string(ZD_KESTRO_KEYPAD_VX20)));

    // Button 1 pressed and released, then, once the host reports a connection, the connect
    // button held until the library has reported the long press: the library times the press
    // from the moment it read it, so the release waits for what the library has seen, never for
    // a time that a busy machine may stretch between the dongle and the library.
    kd::KeypadFirmware& keypad = *machine.dongle(0).keypad();
    keypad.play({{0ms, ZD_KESTRO_BUTTON_1, true}, {100ms, ZD_KESTRO_BUTTON_1, false}});
    EXPECT_TRUE(host.waitForLine("button " + hex(ZD_KESTRO_CODE_BUTTON_1_DOWN)));
    EXPECT_TRUE(host.waitForLine("button " + hex(ZD_KESTRO_CODE_BUTTON_1_UP)));
    host.send("connected 1");
    ASSERT_TRUE(host.waitForLine("connected = 0x00000000"));
    keypad.play({{0ms, ZD_KESTRO_BUTTON_CONNECT, true}});
    EXPECT_TRUE(host.waitForLine("button " + hex(ZD_KESTRO_CODE_LONG_PRESS)));
    keypad.play({{0ms, ZD_KESTRO_BUTTON_CONNECT, false}});
    EXPECT_TRUE(keypad.waitForTimeline(10s));

    const size_t commandsBefore = keypad.ledCommands();
    host.send("led-on 1 5000");
    ASSERT_TRUE(host.waitForLine("led-on = 0x00000000"));
    host.send("led-flash 2 100 500");
    ASSERT_TRUE(host.waitForLine("led-flash = 0x00000000"));
    ASSERT_TRUE(keypad.waitForReports(commandsBefore + 2, 10s));
    EXPECT_EQ(keypad.led(0), (kd::LedState{kd::LedMode::On, 50, 0}));
    EXPECT_EQ(keypad.led(1), (kd::LedState{kd::LedMode::Flash, 100, 500}));
    host.send("led-cycle 2 0 0");
    EXPECT_TRUE(host.waitForLine("led-cycle = " + hex(ZD_ERROR_LED_CYCLE_MODE)));

    // The host ends with the library's threads running: its exit neither hangs nor crashes.
    host.send("quit");
    const int status = host.waitForExit();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> printed = host.lines();
    EXPECT_EQ(
        std::count(printed.begin(), printed.end(), "button " + hex(ZD_KESTRO_CODE_LONG_PRESS)), 1);
}

}  // namespace
