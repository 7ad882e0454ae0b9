// quillane, the start app on the dongle volume: its application delegate does the whole work.
// The start-up runs on the main thread; the start of the application and the ticks of the
// readiness watch run on serial queues, and every quit is queued on the main queue.
#pragma once

#include <dispatch/dispatch.h>

#include <cstdint>
#include <optional>
#include <string>

#include "cocoa_facade.h"
#include "configuration.h"

namespace quillane {

// Start-app models from the configuration's modelType.
enum ZraModelType { kModelStandard = 0, kModelKestroOne = 1, kModelTollbay = 2 };
// Kinds of the volume that holds the start app.
enum DeviceType { kDeviceNotFound = 0, kDeviceUsb = 1, kDeviceOther = 2 };

class AppDelegate final : public cocoa::ApplicationDelegate {
  public:
    void applicationDidFinishLaunching() override;
    void applicationWillTerminate() override {}

    // Operations with the names the rest of the suite knows them by.
    bool isZhCNVersion() const;
    bool loadConfigFile(const std::string& path);
    std::optional<std::string> getAttrValue(const std::string& key) const;
    std::optional<std::string> getAppName() const { return getAttrValue("zraAppName"); }
    bool getDeviceInfo(const std::optional<std::string>& path, int& volumeKind, uint32_t& vendorId,
                       uint32_t& productId) const;
    std::string getRunningPath() const;
    std::string getDevicePath() const;
    bool checkTarpexIsRunning() const;
    bool checkZra2IsRunning() const;
    void loadImage(bool zhCN) const;
    std::optional<std::string> getZraFlagPath() const;
    std::optional<std::string> getTarpexFlagPath() const;
    void deleteZraFlag(const std::string& path) const;
    void loadAppFailAlert() const;
    void launchZRA2();
    void checkZRAReady(dispatch_queue_t queue, const std::string& filePath,
                       const std::string& flagFile);
    void handlePellwick();

  private:
    // The start app's own device model (2 to 9 for the dongles, 6 for KestroOne).
    int deviceModelFor(uint32_t vendorId, uint32_t productId) const;
    // Steps 8 to 15 of the start-up, once the configuration is read.
    void replaceRunningApplicationAndStart(bool zraRunning);
    // One tick of the readiness watch, on the watch's queue.
    void readinessTick();
    void scheduleNextTick();
    bool isWifiDongleModel() const;
    static void quit();

    Configuration configuration_;
    bool isZhCN_ = false;
    int zraModelType_ = kModelStandard;
    int deviceType_ = kDeviceNotFound;
    int deviceModelType_ = 0;
    bool appIsTarpex_ = false;

    // The readiness watch, touched only by its ticks, which never overlap.
    bool appStartRun_ = false;
    bool zraStartRun_ = false;
    bool readKestroToZraFlag_ = false;
    int tickCount_ = 0;
    dispatch_queue_t watchQueue_ = nullptr;
    std::string readyFlagPath_;
    std::string handOverFlagPath_;
};

}  // namespace quillane
