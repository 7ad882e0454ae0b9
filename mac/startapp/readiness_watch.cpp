// The readiness watch: one tick a second on the watch's serial queue, each scheduled again
// through the main queue, until the started application reports itself ready, ends without
// handing over, or the limit passes.
#include <chrono>
#include <filesystem>

#include "app_delegate.h"
#include "host_environment.h"
#include "program_log.h"

namespace quillane {

namespace {

using mac::programLog;

constexpr auto kTick = std::chrono::seconds(1);
// The tick on which the window goes back to the normal level.
constexpr int kLowerWindowTick = 2;
// After this many ticks the watch gives up (about 46 s).
constexpr int kLastTick = 45;

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(mac::hostPath(path), error);
}

}  // namespace

void AppDelegate::checkZRAReady(dispatch_queue_t queue, const std::string& filePath,
                                const std::string& flagFile) {
    if (watchQueue_ == nullptr) {
        watchQueue_ = queue;
        readyFlagPath_ = filePath;
        handOverFlagPath_ = flagFile;
        cocoa::setWindowLevel(cocoa::WindowLevel::Floating);
    }
    dispatch_async_f(watchQueue_, this,
                     [](void* self) { static_cast<AppDelegate*>(self)->readinessTick(); });
}

void AppDelegate::scheduleNextTick() {
    dispatch_async_f(dispatch_get_main_queue(), this, [](void* context) {
        auto* self = static_cast<AppDelegate*>(context);
        self->checkZRAReady(self->watchQueue_, self->readyFlagPath_, self->handOverFlagPath_);
    });
}

void AppDelegate::readinessTick() {
    mac::pauseFor(kTick);
    programLog("check count = " + std::to_string(tickCount_) + "\n");
    ++tickCount_;
    programLog("in checkZRAReady()->dispatch_async, filePath = " + readyFlagPath_);

    const bool running = appIsTarpex_ ? checkTarpexIsRunning() : checkZra2IsRunning();
    bool giveUp = false;
    if (!appStartRun_ && running) {
        appStartRun_ = true;
    } else if (appStartRun_ && !running) {
        // The started application has ended: it may have handed over to the streaming
        // application, which the watch then follows.
        if (!readKestroToZraFlag_ && exists(handOverFlagPath_)) {
            readKestroToZraFlag_ = true;
            deleteZraFlag(handOverFlagPath_);
        }
        if (!readKestroToZraFlag_) {
            giveUp = true;
        } else {
            const bool zraRunning = checkZra2IsRunning();
            if (!zraStartRun_ && zraRunning) {
                zraStartRun_ = true;
            } else if (zraStartRun_ && !zraRunning) {
                giveUp = true;
            }
        }
    }

    if (exists(readyFlagPath_)) {
        programLog("fileExistsAtPath, path = " + readyFlagPath_ + "\n");
        deleteZraFlag(readyFlagPath_);
        deleteZraFlag(handOverFlagPath_);
        quit();
    } else if (tickCount_ == kLowerWindowTick) {
        dispatch_async_f(dispatch_get_main_queue(), nullptr,
                         [](void*) { cocoa::setWindowLevel(cocoa::WindowLevel::Normal); });
        scheduleNextTick();
    } else if (tickCount_ > kLastTick || giveUp) {
        programLog("cannot get response from ZRA, auto closed ");
        deleteZraFlag(readyFlagPath_);
        deleteZraFlag(handOverFlagPath_);
        quit();
    } else {
        programLog("filepath = " + readyFlagPath_ + " not existed.\n");
        scheduleNextTick();
    }
}

}  // namespace quillane
