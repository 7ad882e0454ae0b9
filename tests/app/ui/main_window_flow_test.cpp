// The main window's page flow on the offscreen platform: the service road with the program's own
// updater against the update service stand-in (check, download with progress, installation,
// start of the application, close once it runs), and the receiver and pairing roads driven
// through the Wi-Fi and button handlers' signals, with the updater answering for real.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <fstream>

#include "core/kestro_handler.h"
#include "core/kestro_lib_api.h"
#include "core/language_string.h"
#include "core/wifi_kestro_handler.h"
#include "core/zra_setting.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro/services/update_service.h"
#include "ui/password_protection_widget.h"
#include "ui/scan_ssid_list_widget.h"
#include "ui/wifi_connecting_widget.h"
#include "ui/write_connect_info_widget.h"
#include "updater_fixture.h"
#include "window_fixture.h"
#include "zra_standin.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using L = CLanguageString;

class MainWindowFlowTest : public MainWindowTest {
  protected:
    CWifiKestroHandler* wifi() const { return CWifiKestroHandler::getInstance(); }
    CKestroHandler* buttons() const { return CKestroHandler::getInstance(); }

    bool onPairingFailedPage(unsigned type) const {
        const QStringList texts = visibleTexts();
        const bool retry = texts.contains(textOf(L::TEXT_RETRY));
        const bool pairAgain = texts.contains(textOf(L::TEXT_PAIRING_FAILED_REPAIR));
        switch (type) {
            case 4:
                return pairAgain &&
                       texts.contains(
                           textOf(L::TEXT_PAIRING_FAILED_INFO)
                               .arg(CKestroLibApi::getInstance()->getDeviceMoelString()));
            case 6:
                return retry &&
                       texts.contains(textOf(L::TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE));
            default:
                return pairAgain &&
                       texts.contains(textOf(L::TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING));
        }
    }
    bool onDownloadPage() const { return visibleTexts().contains(textOf(L::TEXT_DOWNLOAD_INFO_1)); }
    CKestroScanSsidListWidget* scanList() const { return visiblePage<CKestroScanSsidListWidget>(); }
    bool onScanningPage() const { return scanList() != nullptr && scanList()->rows().isEmpty(); }

    // The dongle is reached and reports its link; the window is in device-download mode once
    // the check found no service.
    void linkReported(bool up) { emit wifi()->sigKestroZiveConnectResult(up); }
};

// The whole service road: a package whose application records its start (and whether desktop
// composition had been switched off before) and creates the run flag, as the real one does.
class ServiceRoadTest : public MainWindowFlowTest {
  protected:
    ServiceRoadTest() : service_(testCertificate("server.pem"), testCertificate("server.key")) {}

    void SetUp() override {
        MainWindowFlowTest::SetUp();
        setUpdateService(service_.baseAddress(), testCertificate("ca.pem").string());
#ifdef TARPEX_WINDOWS_FLAVOUR
        // The desktop-composition helper beside the program.
        fs::copy_file(KESTRO_AEROWRAP_LIBRARY, programFolder_ / "aerowrap.dll");
#endif
        services::OfferedPackage package;
        package.productCode = kProductCode;
        package.file = work_.path() / "offered.zip";
        // Enough data to arrive in several pieces, so the download reports progress.
        writeFlavourPackageWithApplication(
            package.file,
            startRecordingApplication(startRecord(), machine_.root() / "aerowrap" / "calls.log",
                                      runFlag()),
            400 * 1024);
        service_.offer(package);
        // The transfer pauses half way until the updater watches it (see below).
        services::Answer stalled = services::Answer::ofFile(package.file);
        stalled.stallAfter = fs::file_size(package.file) / 2;
        service_.http().route(services::kFileTargetPrefix + std::to_string(package.infoId),
                              stalled);
    }

    // The updater creates the partial package file just before it starts watching the reply's
    // progress; from then on the rest of the transfer is reported. The window asks for the
    // download when it takes the check's answer, so the wait runs its event loop.
    void releaseOnceWatched() {
        ASSERT_TRUE(
            waitFor([&] { return service_.http().waitForStall(std::chrono::milliseconds(0)); }));
        ASSERT_TRUE(waitFor([&] { return fs::exists(dataFolder() / ".kestroZiveZra.zip.part"); }));
        service_.http().releaseStalls();
    }

    fs::path startRecord() const {
        return machine_.root() / "application-started";
    }

    // What the window shows when the first progress of the download has reached it (the
    // progress comes on this thread, after the window's own slot), whether closing is refused
    // once the download's result has brought the install page, and the start page, which lasts
    // only until the application runs.
    void windowCreated() override {
        CZRAUpdateHandler* const updater = CZRAUpdateHandler::getInstance();
        QObject::connect(updater, &CZRAUpdateHandler::sigUpdateNewVersionDownloadProgress,
                         window_.get(), [this] {
                             if (sizeAtFirstProgress_.isEmpty()) {
                                 sizeAtFirstProgress_ = window_->size();
                                 linkAtFirstProgress_ = visibleTexts().contains(
                                     textOf(L::TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2));
                             }
                         });
        QObject::connect(
            updater, &CZRAUpdateHandler::sigUpdateDownloadUpdateResult, window_.get(), [this] {
                closeRefusedWhileInstalling_ =
                    visibleTexts().contains(textOf(L::TEXT_SAVING)) && !window_->close();
            });
        QObject::connect(updater, &CZRAUpdateHandler::sigInstallFileResult, window_.get(), [this] {
            startPageShown_ = visibleTexts().contains(textOf(L::TEXT_LAUNCH_APPLICATION));
            saveScreenshot("19-start-after-install");
        });
    }

    QSize sizeAtFirstProgress_;
    bool linkAtFirstProgress_ = false;
    bool closeRefusedWhileInstalling_ = false;
    bool startPageShown_ = false;

    TemporaryFolder work_;
    services::UpdateService service_;
};

TEST_F(ServiceRoadTest, DownloadsInstallsStartsTheApplicationAndClosesOnceItRuns) {
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(checkSpy_->at(0).at(0).toInt(), 0);
    ASSERT_NO_FATAL_FAILURE(releaseOnceWatched());
    ASSERT_TRUE(waitFor([&] { return startPageShown_; }));
    EXPECT_EQ(sizeAtFirstProgress_, QSize(500, 240));
    EXPECT_TRUE(linkAtFirstProgress_);
    ASSERT_EQ(downloadSpy_->count(), 1);
    EXPECT_TRUE(downloadSpy_->at(0).at(0).toBool());
    EXPECT_TRUE(closeRefusedWhileInstalling_);
    ASSERT_TRUE(installSpy_->at(0).at(0).toBool());
    EXPECT_FALSE(fs::exists(dataFolder() / ".kestroZiveZra.zip"));

    // The application starts, creates the run flag again, and the window closes.
    ASSERT_TRUE(waitFor([&] { return !window_->isVisible(); }));
    std::ifstream record(startRecord());
    std::string started;
    record >> started;
    EXPECT_EQ(started, kWindowsFlavour ? "composition-off" : "started");
    EXPECT_FALSE(displayKeptAwake());
}

TEST_F(MainWindowFlowTest, ReceiverRoadWaitsForTheLinkThenDownloadsThroughTheDongle) {
    ASSERT_TRUE(openWindow());
    ASSERT_NE(checkSpy_->at(0).at(0).toInt(), 0);
    auto* const connecting = visiblePage<CKestroWifiConnectingWidget>();
    ASSERT_NE(connecting, nullptr);

    // Reaching the dongle shows the connecting page's close button.
    const auto closeButtonShown = [&] {
        for (QPushButton* b : connecting->findChildren<QPushButton*>()) {
            if (b->isVisible()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(closeButtonShown());
    emit wifi()->sigNotifyConnectToKestroDevice();
    EXPECT_TRUE(closeButtonShown());

    // The link comes up: the download page, and the receiver download is queued. Without a
    // tunnel it fails to connect, which shows pairing-failed 4 while the link is up.
    linkReported(true);
    EXPECT_TRUE(onDownloadPage());
    ASSERT_TRUE(waitFor([&] { return downloadSpy_->count() == 1 && onPairingFailedPage(4); }));
    EXPECT_EQ(downloadSpy_->at(0).at(1).toUInt(), 4u);

    // A finished receiver download goes to the install page and queues the installation; the
    // missing package fails it, which leaves Exit alone.
    window_->slot_UpdateDownloadUpdateResult(true, 1, QString());
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_SAVING)));
    ASSERT_TRUE(waitFor([&] {
        return installSpy_->count() == 1 && visibleTexts().contains(textOf(L::TEXT_INSTALL_FAILED));
    }));
    EXPECT_FALSE(installSpy_->at(0).at(0).toBool());
    EXPECT_TRUE(window_->close());
}

TEST_F(MainWindowFlowTest, LinkDroppingDuringTheReceiverDownloadEndsOnPairingFailed) {
    ASSERT_TRUE(openWindow());
    linkReported(true);
    ASSERT_TRUE(onDownloadPage());
    // The drop arrives before the updater's failure: pairing-failed 4 at once, and the failure
    // that follows changes nothing.
    linkReported(false);
    EXPECT_TRUE(onPairingFailedPage(4));
    ASSERT_TRUE(waitFor([&] { return downloadSpy_->count() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(onPairingFailedPage(4));

    // The link comes back while pairing-failed is shown: the receiver is tried again.
    linkReported(true);
    EXPECT_TRUE(onDownloadPage());
    ASSERT_TRUE(waitFor([&] { return downloadSpy_->count() == 2 && onPairingFailedPage(4); }));
}

TEST_F(MainWindowFlowTest, PairingFailureRepairWithOneListPerScanRequest) {
    ASSERT_TRUE(openWindow());
    emit wifi()->sigNotifyConnectToKestroDevice();
    auto* const connecting = visiblePage<CKestroWifiConnectingWidget>();
    ASSERT_NE(connecting, nullptr);
    for (QPushButton* b : connecting->findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            b->click();
        }
    }
    ASSERT_TRUE(onPairingFailedPage(4));
    saveScreenshot("20-pairing-failed-after-connecting");

    ASSERT_TRUE(click(textOf(L::TEXT_PAIRING_FAILED_REPAIR)));
    ASSERT_TRUE(onScanningPage());
    const QList<WifiKestro_SSID_Info> first = {{60, 0, QStringLiteral("Open Cafe")}};
    const QList<WifiKestro_SSID_Info> second = {{60, 0, QStringLiteral("Other")},
                                                {40, 0, QStringLiteral("Third")}};
    emit wifi()->sigPutWifiApSSIDSpotList(first);
    emit wifi()->sigPutWifiApSSIDSpotList(second);
    ASSERT_NE(scanList(), nullptr);
    ASSERT_EQ(scanList()->rows().size(), 1);
    EXPECT_EQ(scanList()->rows()[0]->button->entry().ssid, QStringLiteral("Open Cafe"));

    // A new scan shows the next list.
    for (auto* b : scanList()->findChildren<QPushButton*>()) {
        if (b->isVisible() && b->metaObject()->className() == QByteArray("CImagePushButton") &&
            b->x() > 200 && b->x() < 380) {
            b->click();  // Scan
            break;
        }
    }
    ASSERT_TRUE(onScanningPage());
    emit wifi()->sigPutWifiApSSIDSpotList(second);
    ASSERT_EQ(scanList()->rows().size(), 2);

    // Choosing a network, then the receiver's address: the settings go to the dongle and the
    // window waits for its link on the connecting page.
    scanList()->rows()[0]->button->click();
    auto* const info = visiblePage<CKestroWriteConnectInfoWidget>();
    ASSERT_NE(info, nullptr);
    QSignalSpy saved(info, &CKestroWriteConnectInfoWidget::sigSaveKestroZiveSetting);
    for (QLineEdit* edit : info->findChildren<QLineEdit*>()) {
        if (edit->isVisible()) {
            edit->setText(QStringLiteral("192.168.43.1"));
        }
    }
    ASSERT_TRUE(click(textOf(L::TEXT_APPLY)));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).value<WifiKestro_WifApInfo>().ssid, QStringLiteral("Other"));
    ASSERT_NE(visiblePage<CKestroWifiConnectingWidget>(), nullptr);
    linkReported(true);
    EXPECT_TRUE(onDownloadPage());
}

TEST_F(MainWindowFlowTest, LockPasswordWrongThenRight) {
    CZRASetting::getInstance()->setKestroZiveProtectionState(true, QStringLiteral("Secret"));
    ASSERT_TRUE(openWindow());
    window_->drawPairingFailedUIPage(5);
    ASSERT_TRUE(click(textOf(L::TEXT_PAIRING_FAILED_REPAIR)));
    auto* const page = visiblePage<CKestroPasswordProtectionWidget>();
    ASSERT_NE(page, nullptr);
    auto* const edit = page->findChild<QLineEdit*>();

    edit->setText(QStringLiteral("secret"));  // differs in case only
    ASSERT_TRUE(click(textOf(L::TEXT_OK)));
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_ENTER_PW_ERROR)));
    EXPECT_TRUE(edit->text().isEmpty());
    saveScreenshot("21-password-wrong");

    ASSERT_TRUE(click(textOf(L::TEXT_CANCEL)));
    EXPECT_TRUE(onPairingFailedPage(5));
    ASSERT_TRUE(click(textOf(L::TEXT_PAIRING_FAILED_REPAIR)));
    ASSERT_NE(visiblePage<CKestroPasswordProtectionWidget>(), nullptr);
    EXPECT_FALSE(visibleTexts().contains(textOf(L::TEXT_ENTER_PW_ERROR)));

    edit->setText(QStringLiteral("Secret"));
    ASSERT_TRUE(click(textOf(L::TEXT_OK)));
    EXPECT_TRUE(onScanningPage());
    // Confirmed for the rest of the run.
    window_->drawPairingFailedUIPage(4);
    ASSERT_TRUE(click(textOf(L::TEXT_PAIRING_FAILED_REPAIR)));
    EXPECT_TRUE(onScanningPage());
}

TEST_F(MainWindowFlowTest, UnlockChordClearsTheLockAndLeavesThePasswordPage) {
    CZRASetting* const setting = CZRASetting::getInstance();
    setting->setKestroZiveProtectionState(true, QStringLiteral("Secret"));
    ASSERT_TRUE(openWindow());
    // On another page the chord only clears the lock.
    emit buttons()->sigKestroZiveUnlockBtn();
    EXPECT_FALSE(setting->getKestroZiveProtectionSwitch());
    EXPECT_NE(visiblePage<CKestroWifiConnectingWidget>(), nullptr);

    setting->setKestroZiveProtectionState(true, QStringLiteral("Secret"));
    window_->drawKestroPasswordProtectionUIPage();
    emit buttons()->sigKestroZiveUnlockBtn();
    EXPECT_FALSE(setting->getKestroZiveProtectionSwitch());
    EXPECT_TRUE(setting->getKestroZiveProtectionPassword().isEmpty());
    EXPECT_TRUE(onScanningPage());
}

TEST_F(MainWindowFlowTest, RetryAfterNoPackageOnTheReceiverChecksTheServiceAgainAfterASecond) {
    ASSERT_TRUE(openWindow());
    linkReported(true);
    ASSERT_TRUE(waitFor([&] { return downloadSpy_->count() == 1 && onPairingFailedPage(4); }));
    window_->slot_UpdateDownloadUpdateResult(false, 6, QString());
    ASSERT_TRUE(onPairingFailedPage(6));
    saveScreenshot("22-pairing-failed-no-package");
    // Until the link comes up anew, every receiver attempt ends here at once.
    window_->slot_UpdateCheckNewVersionResult(1);
    EXPECT_TRUE(onPairingFailedPage(6));

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(click(textOf(L::TEXT_RETRY)));
    EXPECT_TRUE(onDownloadPage());
    EXPECT_EQ(checkSpy_->count(), 1);
    ASSERT_TRUE(waitFor([&] { return checkSpy_->count() == 2; }));
    // The single-shot timer is coarse: it may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_TRUE(waitFor([&] { return onPairingFailedPage(6); }));

    // The link coming up again clears the flag: the receiver is tried.
    linkReported(false);
    linkReported(true);
    EXPECT_TRUE(onDownloadPage());
}

TEST_F(MainWindowFlowTest, DonglePortFailureShowsTheFailedPageAndUnplugEndsTheProgram) {
    ASSERT_TRUE(openWindow());
    emit buttons()->sigKestroZiveFailed();
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_CONNECT_FAILED)));

    // The program ends itself by its name among the machine's processes.
    const machine::ProcessTable table(*machine::currentMachine());
    const std::string ownName =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    const machine::ProcessEntry entry = table.add({.imageName = ownName});
    ASSERT_TRUE(table.find(entry.pid));
    emit buttons()->sigKestroPlugOut();
    EXPECT_FALSE(table.find(entry.pid));
}

}  // namespace
}  // namespace kestro::test
