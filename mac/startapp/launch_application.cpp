// launchZRA2: starts the configured application with the system's application opener, on a
// serial queue of its own.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "app_delegate.h"
#include "core/zra_application.h"
#include "host_environment.h"
#include "program_log.h"

extern char** environ;

namespace quillane {

namespace {

struct LaunchRequest {
    std::string applicationPath;
    std::vector<std::string> extraArguments;
};

// `open -a <path> --args ManualProtection [-m=...]`, each a separate argument, no shell. The
// opener ends as soon as it has handed the application over; it is collected here, off the
// main thread, and the application itself is not awaited.
void runOpener(void* context) {
    std::unique_ptr<LaunchRequest> request(static_cast<LaunchRequest*>(context));
    std::vector<std::string> arguments{mac::openToolPath(), "-a", request->applicationPath,
                                       "--args", zra::kManualProtectionArgument};
    arguments.insert(arguments.end(), request->extraArguments.begin(),
                     request->extraArguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) {
        mac::programLog("in launchZRA2(), open failed");
        return;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void AppDelegate::launchZRA2() {
    mac::programLog("launchZRA2");
    const auto name = getAppName();
    std::optional<std::string> path;
    if (name && (zraModelType_ != kModelStandard || deviceType_ == kDeviceOther)) {
        mac::programLog("name: " + *name);
        path = cocoa::bundleResourcePath(*name, "app");
        mac::programLog("appPath = " + path.value_or("(null)") + "\n");
    } else if (name && deviceType_ == kDeviceUsb) {
        if (const auto folder = getAttrValue("zraAppPath")) {
            const std::string root = getDevicePath() + "/" + *folder;
            mac::programLog("in launchZRA2(), appRootPath: " + root);
            mac::programLog("in launchZRA2(), name: " + *name);
            path = root + "/" + *name + ".app";
            mac::programLog("in launchZRA2(), appPath = " + *path + "\n");
        } else {
            mac::programLog("in launchZRA3(), zraAppPath = null\n");
            mac::programLog("in launchZRA3(), name: " + *name);
            path = cocoa::bundleResourcePath(*name, "app");
            mac::programLog("in launchZRA3(), appPath = " + path.value_or("(null)") + "\n");
        }
    }
    if (!path) {
        return;  // nothing to start: the readiness watch ends the program after its limit
    }
    auto* request = new LaunchRequest{*path, {}};
    if (zraModelType_ == kModelTollbay) {
        request->extraArguments.push_back("-m=Tollbay");
    } else if (zraModelType_ == kModelKestroOne) {
        request->extraArguments.push_back("-m=KestroOne");
    }
    dispatch_queue_t queue = dispatch_queue_create("zraQueue", DISPATCH_QUEUE_SERIAL);
    dispatch_async_f(queue, request, runOpener);
    dispatch_release(queue);
}

}  // namespace quillane
