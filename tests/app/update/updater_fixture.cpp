#include "updater_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "loopback_receiver_connection.h"
#include "qt_test_application.h"
#include "zra_test_packages.h"

namespace kestro::test {

namespace fs = std::filesystem;

fs::path testCertificate(const char* name) {
    return fs::path(KESTRO_TEST_CERTIFICATES) / name;
}

// A port that is free when released is free for anyone: another test on the host may listen on
// it a moment later (every server bound to port 0 draws from the same range), and a request meant
// to be refused then waits on a stranger's server. The port is bound for the process's life,
// never listened on: connections to it are refused, and the system gives it to no one else,
// neither to a listener nor as the local port of a connection.
std::string unreachableAddress() {
    static const uint16_t port = [] {
        const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (held < 0 || ::bind(held, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot hold a loopback port");
        }
        return ntohs(address.sin_port);
    }();
    return "https://127.0.0.1:" + std::to_string(port);
}

UpdaterFixture::UpdaterFixture()
    : service_(testCertificate("server.pem"), testCertificate("server.key")) {
    ensureQtApplication();
}

UpdaterFixture::~UpdaterFixture() {
    updater_.reset();
}

void UpdaterFixture::startUpdater(const UpdaterOptions& options) {
    machine_.builder()
        .timeFactor(options.timeFactor)
        .receiver(services::kReceiverAddress, services::kReceiverFileServerPort, receiver_.port())
        .save();
    UpdaterParts parts;
    parts.receiverConnection = std::make_unique<LoopbackReceiverConnection>();
    parts.dongleUsbIds = [ids = options.dongle] { return ids; };
    const QString base =
        QString::fromStdString(options.base.empty() ? service_.baseAddress() : options.base);
    const QString fallback =
        QString::fromStdString(options.fallback.empty() ? unreachableAddress() : options.fallback);
    parts.serviceSettings.production = {base, fallback};
    parts.serviceSettings.staging = {base, fallback};
    parts.serviceSettings.extraCertificateAuthorities =
        QString::fromStdString(testCertificate("ca.pem").string());
    // The updater reads the system's certificate store once per process, at its first request;
    // read here, that does not count against the bounds of the test's first request.
    parts.serviceSettings.sslConfiguration();
    updater_ = std::make_unique<CZRAUpdateHandler>(std::move(parts));
    updater_->setIsTestMode(options.testMode);
    checkSpy_ = std::make_unique<QSignalSpy>(updater_.get(),
                                             &CZRAUpdateHandler::sigUpdateCheckNewVersionResult);
    downloadSpy_ = std::make_unique<QSignalSpy>(updater_.get(),
                                                &CZRAUpdateHandler::sigUpdateDownloadUpdateResult);
    installSpy_ =
        std::make_unique<QSignalSpy>(updater_.get(), &CZRAUpdateHandler::sigInstallFileResult);
    downloadProgressSpy_ = std::make_unique<QSignalSpy>(
        updater_.get(), &CZRAUpdateHandler::sigUpdateNewVersionDownloadProgress);
    saveProgressSpy_ =
        std::make_unique<QSignalSpy>(updater_.get(), &CZRAUpdateHandler::sigSaveFileProgress);
}

services::OfferedPackage UpdaterFixture::offerFlavourPackage() {
    services::OfferedPackage package;
    package.productCode = kProductCode;
    // Large enough to arrive in several pieces after its headers.
    package.file = workFolder() / "offered.zip";
    writeLargeFlavourPackage(package.file, 1024 * 1024);
    service_.offer(package);
    return package;
}

void UpdaterFixture::serveReceiverPackage(const std::string& versionText) {
    // Large enough to need reads after the one that brings the header.
    const fs::path package = workFolder() / "receiver-light.zip";
    writeLargeFlavourPackage(package, 300 * 1024);
    services::serveReceiverFiles(
        receiver_,
        {.platform = kReceiverPlatform, .versionText = versionText, .lightPackage = package});
}

fs::path UpdaterFixture::dataFolder() const {
    return platformPath(CSystemUtil::getInstance()->getDataPath()).toStdString();
}

fs::path UpdaterFixture::installFolder() const {
    return platformPath(CSystemUtil::getInstance()->getKestroZiveZRAInHddPath()).toStdString();
}

fs::path UpdaterFixture::packageFile() const {
    return platformPath(CSystemUtil::getInstance()->getKestroZiveZraZipFilePath()).toStdString();
}

bool UpdaterFixture::applicationInstalled() const {
    return CSystemUtil::getInstance()->checkZraExeIsInHDD();
}

std::tuple<bool, uint, QString> UpdaterFixture::downloadResult(int index) const {
    const QList<QVariant> arguments = downloadSpy_->at(index);
    return {arguments.at(0).toBool(), arguments.at(1).toUInt(), arguments.at(2).toString()};
}

}  // namespace kestro::test
