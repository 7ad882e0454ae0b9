// The narrow part of Cocoa that the start app and the agent use, as plain C++: the application
// object and its main loop, the main bundle, the workspace (launching, running applications by
// bundle identifier, forced termination), alerts, the splash window, the user's languages and
// the system log.
// On macOS the body is Objective-C++ over AppKit and Foundation; built against the stand-ins
// it works on the simulated machine and records what a user would have seen.
// Paths are the program's macOS paths.
#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace cocoa {

// The application delegate: the program's work starts when the application has launched.
class ApplicationDelegate {
  public:
    virtual void applicationDidFinishLaunching() = 0;
    virtual void applicationWillTerminate() {}

  protected:
    ~ApplicationDelegate() = default;
};

// Runs the application with `delegate` on the main thread until terminateApplication; the
// process's exit status.
int applicationMain(ApplicationDelegate& delegate);
// Ends the application: the delegate hears applicationWillTerminate, the process exits with 0.
// Called on the main thread (work queued on the main queue runs there).
[[noreturn]] void terminateApplication();

// The main bundle: its folder, its executable, a string of its Info.plist, and its resources.
std::string mainBundlePath();
std::string mainBundleExecutablePath();
std::optional<std::string> mainBundleInfoString(const std::string& key);
// "<name>.<type>" in the bundle's resources; none when there is no such file.
std::optional<std::string> bundleResourcePath(const std::string& name, const std::string& type);
// The bundle's localised string for `key` (its "Localizable.strings" in the user's language,
// English otherwise); the key itself when there is none.
std::string localizedString(const std::string& key);
// The name of a file or folder as the Finder shows it.
std::string fileDisplayName(const std::string& path);
// The user's home folder.
std::string homeDirectory();

// Writes one message to the system log: a program that the Finder or launchd starts has no
// standard error that anyone reads.
void systemLog(const std::string& message);

// The user's preferred languages, most preferred first ("zh-Hans", "en").
std::vector<std::string> preferredLanguages();

struct RunningApplication {
    pid_t processIdentifier = 0;
    std::string bundleIdentifier;  // empty for programs outside a bundle
};
std::vector<RunningApplication> runningApplications();
// Ends the application at once; false when it no longer runs.
bool forceTerminate(pid_t processIdentifier);
// Opens the application bundle at `path` without arguments and without waiting for it; false
// when it cannot be opened.
bool launchApplication(const std::string& path);

// A modal alert with an icon image file, a message, an informative text and buttons; returns
// when the user dismissed it.
struct Alert {
    std::string iconPath;
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
};
void runModalAlert(const Alert& alert);

// The application's window (from its interface file): the splash image shown in its custom
// view, and the window's level.
enum class WindowLevel { Normal, Floating };
void showImage(const std::string& imagePath, double width, double height);
void setWindowLevel(WindowLevel level);

}  // namespace cocoa
