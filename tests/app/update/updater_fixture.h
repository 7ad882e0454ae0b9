// A simulated machine with the update service and the receiver's file server stand-ins around
// one updater: the service's certificate comes from the test certificate authority, which the
// updater trusts through its settings; the receiver is reached at the address the machine maps.
#pragma once

#include <QSignalSpy>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kestro/services/http_standin.h"
#include "kestro/services/receiver_file_server.h"
#include "kestro/services/update_service.h"
#include "kestro_test/temporary_machine.h"
#include "signal_wait.h"
#include "update/zra_update_handler.h"

namespace kestro::test {

// The product code and receiver file platform of this build, written here independently.
#ifdef KESTRO_FLAVOUR_WINDOWS
inline constexpr char kProductCode[] = "KESTRO_ZIVE_LITE_WIN";
inline constexpr char kReceiverPlatform[] = "Win";
#else
inline constexpr char kProductCode[] = "KESTRO_ZIVE_LITE_MAC";
inline constexpr char kReceiverPlatform[] = "Mac";
#endif

std::filesystem::path testCertificate(const char* name);

// A base address on which nothing listens, now or later in the process.
std::string unreachableAddress();

struct UpdaterOptions {
    double timeFactor = 1.0;
    DongleUsbIds dongle{0x05DD, 0xE012};
    // Empty: the fixture's service.
    std::string base;
    std::string fallback;
    bool testMode = false;
};

class UpdaterFixture : public ::testing::Test {
  protected:
    UpdaterFixture();
    ~UpdaterFixture() override;

    void startUpdater(const UpdaterOptions& options = {});
    // Offers a package of this build's layout (about a megabyte) from the service.
    services::OfferedPackage offerFlavourPackage();
    // Serves this build's package as the receiver's light package (and the version file).
    void serveReceiverPackage(const std::string& versionText = "4.1.0\n");

    std::filesystem::path dataFolder() const;
    std::filesystem::path installFolder() const;
    std::filesystem::path packageFile() const;
    // Where tests write their archives.
    std::filesystem::path workFolder() const { return work_.path(); }
    // True once the installed application's executable is there.
    bool applicationInstalled() const;

    static bool waitFor(QSignalSpy& spy, int count = 1, int timeoutMs = 60000) {
        return waitForSignals(spy, count, timeoutMs);
    }
    // The download result's arguments: result, state, version.
    std::tuple<bool, uint, QString> downloadResult(int index = 0) const;

    TemporaryMachine machine_;
    TemporaryFolder work_;
    services::UpdateService service_;
    services::HttpStandin receiver_;
    std::unique_ptr<CZRAUpdateHandler> updater_;
    std::unique_ptr<QSignalSpy> checkSpy_;
    std::unique_ptr<QSignalSpy> downloadSpy_;
    std::unique_ptr<QSignalSpy> installSpy_;
    std::unique_ptr<QSignalSpy> downloadProgressSpy_;
    std::unique_ptr<QSignalSpy> saveProgressSpy_;
};

}  // namespace kestro::test
