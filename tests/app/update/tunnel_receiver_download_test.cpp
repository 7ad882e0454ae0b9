// The updater's download from the receiver end to end: the tunnelled socket through the real
// service library and the dongle firmware stand-in, whose tunnel leads the receiver's file server
// port to the file server stand-in; the dongle's ids read through the library decide the version
// rule. The package is verified and stored in the data folder, and failures clean up.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/kestro_lib_api.h"
#include "core/platform_paths.h"
#include "core/system_util.h"
#include "kestro/services/receiver_file_server.h"
#include "kestro/services/update_service.h"
#include "kestro_test/temporary_machine.h"
#include "update/tunnel_receiver_connection.h"
#include "update/zra_update_handler.h"
#include "updater_fixture.h"
#include "wifi_handler_fixture.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using services::Answer;

constexpr int kResultWaitMs = 60000;

// The ids of the dongle that holds the current folder (the program's folder on the volume), read
// through the library.
DongleUsbIds dongleOfCurrentFolder() {
    uint8_t deviceType = 0;
    DongleUsbIds ids;
    CKestroLibApi::getInstance()->getDeviceInfoFromPath(platformCurrentPath(), deviceType,
                                                        ids.vendorId, ids.productId);
    return ids;
}

fs::path hostPathOf(const QString& programPath) {
    return platformPath(programPath).toStdString();
}

class TunnelReceiverDownloadTest : public WifiHandlerTest {
  protected:
    // The tunnel's waits run on the machine clock: at its real pace, a busy computer cannot make
    // a healthy transfer miss them.
    void SetUp() override {
        WifiHandlerTest::SetUp();
        machine_.builder().timeFactor(1.0);
    }

    // The dongle of `shape` with the receiver behind its tunnel, and the updater.
    void startUpdater(machine::Shape shape) {
        ASSERT_NO_FATAL_FAILURE(
            plugWithReceiverPort(services::kReceiverFileServerPort, receiver_.port(), shape));
        if (HasFatalFailure()) {
            return;
        }
        UpdaterParts parts;
        parts.receiverConnection = std::make_unique<TunnelReceiverConnection>();
        parts.dongleUsbIds = dongleOfCurrentFolder;
        updater_ = std::make_unique<CZRAUpdateHandler>(std::move(parts));
        downloadSpy_ = std::make_unique<QSignalSpy>(
            updater_.get(), &CZRAUpdateHandler::sigUpdateDownloadUpdateResult);
    }

    void serveLightPackage(const std::string& versionText) {
        // A package of a few kilobytes: the library keeps at most 32 input reports while its
        // reader lags behind, and the dongle's tunnel relays without pacing, so on a busy
        // computer a transfer of many reports can lose some of them.
        writeFlavourPackage(lightPackage());
        services::serveReceiverFiles(receiver_, {.platform = kReceiverPlatform,
                                                 .versionText = versionText,
                                                 .lightPackage = lightPackage()});
    }

    void requestDownload() { updater_->setUpdateActive(ZraUpdateDownloadFromDevice); }

    // The result's arguments: result, state, version.
    std::tuple<bool, uint, QString> awaitResult() {
        if (!waitForSignals(*downloadSpy_, 1, kResultWaitMs)) {
            return {false, 99, QString()};
        }
        const QList<QVariant> arguments = downloadSpy_->first();
        return {arguments.at(0).toBool(), arguments.at(1).toUInt(), arguments.at(2).toString()};
    }

    fs::path lightPackage() const { return work_.path() / "light.zip"; }
    static fs::path packageFile() {
        return hostPathOf(CSystemUtil::getInstance()->getKestroZiveZraZipFilePath());
    }
    static fs::path installFolder() {
        return hostPathOf(CSystemUtil::getInstance()->getKestroZiveZRAInHddPath());
    }
    static std::string requestPath(const std::string& name) { return "/" + name; }
    services::ReceiverFileNames names() const {
        return services::receiverFileNames(kReceiverPlatform);
    }

    TemporaryFolder work_;
    services::HttpStandin receiver_;
    std::unique_ptr<CZRAUpdateHandler> updater_;
    std::unique_ptr<QSignalSpy> downloadSpy_;
};

struct ProductCase {
    const char* name;
    machine::Shape shape;
    uint32_t productId;
    // Answered when asked for; the plain path never asks.
    std::string versionText;
    bool versionFileAsked;
};

class TunnelProductTest : public TunnelReceiverDownloadTest,
                          public testing::WithParamInterface<ProductCase> {};

TEST_P(TunnelProductTest, LightPackageArrivesVerifiedInTheDataFolder) {
    const ProductCase& product = GetParam();
    serveLightPackage(product.versionText);
    startUpdater(product.shape);
    ASSERT_NE(updater_, nullptr);
    // The library tells the dongle's product, which decides the version rule.
    ASSERT_EQ(dongleOfCurrentFolder().productId, product.productId);

    requestDownload();
    EXPECT_EQ(awaitResult(), std::make_tuple(true, uint(ZraDownloadDeviceSuccess), QString()));
    std::vector<std::string> expected;
    if (product.versionFileAsked) {
        expected.push_back(requestPath(names().version));
    }
    expected.push_back(requestPath(names().lightMd5));
    expected.push_back(requestPath(names().lightPackage));
    EXPECT_EQ(receiver_.requests(), expected);
    ASSERT_TRUE(fs::exists(packageFile()));
    EXPECT_EQ(services::md5HexOfFile(packageFile()), services::md5HexOfFile(lightPackage()));
}

INSTANTIATE_TEST_SUITE_P(
    Products, TunnelProductTest,
    testing::Values(
        // 0xE013: the version file decides first.
        ProductCase{"VersionChecked", machine::Shape::KestroEmeaVx20, 0xE013, "4.0.1\n", true},
        // 0xE012: a version that would be refused is never asked for.
        ProductCase{"Plain", machine::Shape::KestroWwVx20, 0xE012, "3.0.0", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    std::function<Answer(const fs::path& package)> packageAnswer;
    // The dongle loses its network half way through the package, where its server stalls.
    bool dropLinkMidTransfer;
};

class TunnelFailureTest : public TunnelReceiverDownloadTest,
                          public testing::WithParamInterface<FailureCase> {};

TEST_P(TunnelFailureTest, FailureLeavesNoPackageAndNoInstallFolder) {
    serveLightPackage("4.1.0");
    receiver_.route(requestPath(names().lightPackage), GetParam().packageAnswer(lightPackage()));
    startUpdater(machine::Shape::KestroEmeaVx20);
    ASSERT_NE(updater_, nullptr);
    fs::create_directories(installFolder());
    std::ofstream(installFolder() / "older") << "older application";

    requestDownload();
    if (GetParam().dropLinkMidTransfer) {
        // Once the program has taken the answer's header and started the package file: the
        // server's stall alone says nothing of how far the dongle and the program have got.
        ASSERT_TRUE(receiver_.waitForStall(std::chrono::seconds(30)));
        const fs::path partial = packageFile().string() + ".part";
        ASSERT_TRUE(waitWithEvents([&] { return fs::exists(partial); }));
        wifi().dropLink();
    }
    EXPECT_EQ(awaitResult(),
              std::make_tuple(false, uint(ZraDownloadDeviceTransferFailed), QString()));
    EXPECT_FALSE(fs::exists(installFolder()));
    EXPECT_FALSE(fs::exists(packageFile()));
}

INSTANTIATE_TEST_SUITE_P(Failures, TunnelFailureTest,
                         testing::Values(FailureCase{"Md5Differs",
                                                     [](const fs::path&) {
                                                         return Answer::text("not the package");
                                                     },
                                                     false},
                                         FailureCase{"LinkDropsMidTransfer",
                                                     [](const fs::path& package) {
                                                         Answer answer = Answer::ofFile(package);
                                                         answer.stallAfter =
                                                             fs::file_size(package) / 2;
                                                         return answer;
                                                     },
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestro::test
