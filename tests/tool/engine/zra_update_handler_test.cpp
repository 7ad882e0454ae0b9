// The update tool's download-and-unpack worker against the update service stand-ins: the
// world-wide group over HTTPS with the test certificate authority, the China group over plain
// HTTP, on a simulated machine whose public and temporary folders take the packages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "core/platform_paths.h"
#include "kestro/services/update_service.h"
#include "kestro_test/full_disk.h"
#include "kestro_test/temporary_machine.h"
#include "mendor_test_application.h"
#include "zra_test_packages.h"
#include "zra_update_handler.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using services::Answer;
using services::OfferedPackage;
using services::UpdateService;

constexpr uint16_t kEnglish = 0x0409;
constexpr uint16_t kChineseSimplified = 0x0804;
constexpr int kSignalWaitMs = 60000;
const char kUnreachable[] = "http://127.0.0.1:1";

fs::path certificate(const char* name) {
    return fs::path(KESTRO_TEST_CERTIFICATES) / name;
}

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The arguments of each emission of one of the worker's signals, carried to the test's thread by
// queued calls (the worker emits on its own thread).
class SignalLog : public QObject {
  public:
    template <typename Signal>
    SignalLog(CZRAUpdateHandler* sender, Signal signal) {
        connect(
            sender, signal, this,
            [this](auto... arguments) { m_emissions.append(QVariantList{QVariant(arguments)...}); },
            Qt::QueuedConnection);
    }

    // The first emission not yet taken, waiting for it with the event loop running; empty
    // after the time-out.
    QVariantList take() {
        const QDeadlineTimer deadline(kSignalWaitMs);
        while (m_emissions.isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        EXPECT_FALSE(m_emissions.isEmpty()) << "no signal within the time-out";
        return m_emissions.isEmpty() ? QVariantList{QVariant(), QVariant(), QVariant(),
                                                    QVariant(), QVariant(), QVariant()}
                                     : m_emissions.takeFirst();
    }
    // Every emission that has reached the test's thread and was not taken yet.
    QList<QVariantList> takeAll() { return std::exchange(m_emissions, {}); }

  private:
    QList<QVariantList> m_emissions;
};

// The ZRA package: the application below "usb", the firmware below "fw".
std::vector<ZipEntry> zraPackageEntries() {
    return {
        {"usb/"},
        {"usb/Launch Velmo.exe", "launcher"},
        {"usb/~app/a/b/deep.txt", "nested"},
        {"usb/zra.ini", "[ZRA]\nnwjs=~app/zra.exe\n"},
        {"fw/VX10.bin", "image"},
        {"fw/VX10.ini", "[info]\nversion=1.0.2.9\n"},
        {"usbx/outside-the-prefix.txt", "no"},
        {"__MACOSX/usb/._x", "mac"},
        {"usb/lib/.svn/entries", "svn"},
    };
}

class ZraUpdateHandlerTest : public testing::Test {
  protected:
    ZraUpdateHandlerTest()
        : world_(certificate("server.pem"), certificate("server.key")),
          zip_(folder_.path() / "package.zip") {
        ensureWidgetApplication();
    }

    void SetUp() override {
        machine_.builder().uiLanguage(kEnglish).save();
        fs::create_directories(machine_.builder().machine().tempFolder());
        writeZip(zip_, zraPackageEntries());
    }

    void startWorker(QStringList worldWide, QStringList china) {
        UpdateServerLists lists;
        lists.worldWide = std::move(worldWide);
        lists.china = std::move(china);
        lists.extraCertificateAuthorities = QString::fromStdString(certificate("ca.pem").string());
        worker_ = std::make_unique<CZRAUpdateHandler>(lists);
        worker_->setNeedUpdateType(true, false, false);
        checkLog_ = std::make_unique<SignalLog>(worker_.get(),
                                                &CZRAUpdateHandler::sigUpdateCheckNewVersionResult);
        downloadLog_ = std::make_unique<SignalLog>(
            worker_.get(), &CZRAUpdateHandler::sigUpdateDownloadUpdateResult);
        unzipLog_ = std::make_unique<SignalLog>(worker_.get(),
                                                &CZRAUpdateHandler::sigUnzipUpdateFileResult);
    }

    OfferedPackage zraPackage() const {
        OfferedPackage package;
        package.productCode = "USB";
        package.infoId = 41;
        package.version = "4.1.0";
        package.appName = "Orbalo";
        package.file = zip_;
        package.numbersAsStrings = true;
        return package;
    }

    static QString base(const UpdateService& service) {
        return QString::fromStdString(service.baseAddress());
    }

    int check() {
        worker_->setUpdateActive(UPDATE_COMMAND_CHECK);
        return checkLog_->take().at(0).toInt();
    }
    QVariantList downloadResult() {
        worker_->setUpdateActive(UPDATE_COMMAND_DOWNLOAD);
        return downloadLog_->take();
    }
    bool download() { return downloadResult().at(0).toBool(); }
    QVariantList unpack() {
        worker_->setUpdateActive(UPDATE_COMMAND_UNPACK);
        return unzipLog_->take();
    }

    fs::path hostPath(const QVariant& path) const {
        return fs::path(platformPath(path.toString()).toStdString());
    }
    fs::path downloaded() {
        return machine_.builder().machine().publicFolder() / "Velmo" / "KestroUpgradeZra.zip";
    }
    size_t fileRequests(UpdateService& service) const {
        size_t count = 0;
        for (const std::string& target : service.http().requests()) {
            count += target.starts_with(services::kFileTargetPrefix) ? 1 : 0;
        }
        return count;
    }

    TemporaryMachine machine_;
    TemporaryFolder folder_;
    UpdateService world_;
    UpdateService china_;
    fs::path zip_;
    std::unique_ptr<CZRAUpdateHandler> worker_;
    std::unique_ptr<SignalLog> checkLog_;
    std::unique_ptr<SignalLog> downloadLog_;
    std::unique_ptr<SignalLog> unzipLog_;
};

TEST_F(ZraUpdateHandlerTest, ChecksDownloadsAndUnpacksThePackage) {
    world_.offer(zraPackage());
    startWorker({QLatin1String(kUnreachable), base(world_)}, {base(china_)});
    ASSERT_EQ(check(), 0);
    const QVariantList downloaded = downloadResult();
    ASSERT_TRUE(downloaded.at(0).toBool());
    EXPECT_EQ(downloaded.at(1).toString(), QStringLiteral("4.1.0"));
    EXPECT_EQ(fileText(this->downloaded()), fileText(zip_));
    EXPECT_TRUE(china_.http().requests().empty());

    const QVariantList folders = unpack();
    ASSERT_TRUE(folders.at(0).toBool());
    const fs::path application = hostPath(folders.at(1));
    const fs::path firmware = hostPath(folders.at(2));
    EXPECT_TRUE(folders.at(1).toString().contains(QLatin1String("/VelmoKestroD-")));
    EXPECT_TRUE(folders.at(2).toString().contains(QLatin1String("/VelmoKestroD_fw-")));
    EXPECT_TRUE(folders.at(3).toString().isEmpty());
    EXPECT_EQ((application / "").parent_path().parent_path(),
              machine_.builder().machine().tempFolder());
    EXPECT_EQ(fileText(application / "Launch Velmo.exe"), "launcher");
    EXPECT_EQ(fileText(application / "~app/a/b/deep.txt"), "nested");
    EXPECT_FALSE(fs::exists(application / "outside-the-prefix.txt"));
    EXPECT_FALSE(fs::exists(application / "lib/.svn"));
    EXPECT_EQ(fileText(firmware / "VX10.bin"), "image");
    EXPECT_EQ(fileText(firmware / "VX10.ini"), "[info]\nversion=1.0.2.9\n");

    // A later download finds the package in place and fetches nothing.
    const size_t fetched = fileRequests(world_);
    EXPECT_TRUE(download());
    EXPECT_EQ(fileRequests(world_), fetched);
}

// The simplified-Chinese interface asks the China group alone, over plain HTTP.
TEST_F(ZraUpdateHandlerTest, ChineseInterfaceUsesTheChinaGroupOverPlainHttp) {
    machine_.builder().uiLanguage(kChineseSimplified).save();
    world_.offer(zraPackage());
    china_.offer(zraPackage());
    startWorker({base(world_)}, {QLatin1String(kUnreachable), base(china_)});
    ASSERT_EQ(check(), 0);
    EXPECT_TRUE(download());
    EXPECT_TRUE(world_.http().requests().empty());
    EXPECT_EQ(fileText(downloaded()), fileText(zip_));
}

TEST_F(ZraUpdateHandlerTest, NoWorldWideServerFallsBackToChina) {
    china_.offer(zraPackage());
    startWorker({QLatin1String(kUnreachable)}, {base(china_)});
    EXPECT_EQ(check(), 0);
}

TEST_F(ZraUpdateHandlerTest, CheckFailsWithoutAnswerOrPackage) {
    OfferedPackage numbers = zraPackage();
    numbers.numbersAsStrings = false;  // Info_id as a JSON number reads as 0
    world_.offer(numbers);
    startWorker({base(world_)}, {});
    EXPECT_EQ(check(), 1);

    world_.offerNothing("USB");
    EXPECT_EQ(check(), 1);

    worker_.reset();
    startWorker({QLatin1String(kUnreachable)}, {QLatin1String(kUnreachable)});
    EXPECT_EQ(check(), 1);
}

TEST_F(ZraUpdateHandlerTest, WrongPackageIsReplacedAndFalseDigestRefused) {
    world_.offer(zraPackage());
    startWorker({base(world_)}, {});
    fs::create_directories(downloaded().parent_path());
    std::ofstream(downloaded(), std::ios::binary) << "stale";
    ASSERT_EQ(check(), 0);
    EXPECT_TRUE(download());
    EXPECT_EQ(fileText(downloaded()), fileText(zip_));

    OfferedPackage falsified = zraPackage();
    falsified.md5 = std::string(32, '0');
    world_.offer(falsified);
    ASSERT_EQ(check(), 0);
    EXPECT_FALSE(download());
    EXPECT_FALSE(fs::exists(downloaded()));
}

// A disk that refuses the bytes the download still holds in its file's buffer when the file is
// closed: the download fails instead of passing the cut package as downloaded. The package is
// smaller than the file's buffer, so that every write into it succeeds.
TEST_F(ZraUpdateHandlerTest, BytesTheDiskRefusesFailTheDownload) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kDownloaded = 1;
    constexpr int kFailed = 2;
    writeZip(zip_,
             {{.name = "usb/filler.bin", .content = std::string(8 << 10, 'x'), .stored = true}});
    world_.offer(zraPackage());
    startWorker({base(world_)}, {});
    ASSERT_EQ(check(), 0);
    EXPECT_EXIT(
        {
            limitFileSize(1 << 10);
            ::_exit(download() ? kDownloaded : kFailed);
        },
        testing::ExitedWithCode(kFailed), "");
}

// A transfer that stops sending waits while the service still answers, and ends as a failure
// once it no longer does: the watchdog never lets a download hang, nor cuts a slow one short.
TEST_F(ZraUpdateHandlerTest, StalledDownloadEndsWhenTheServiceNoLongerAnswers) {
    // The checks and the download whose probes are answered run at the real pace, so a busy
    // machine cannot make an answered probe miss its bound. The download whose probe goes
    // unanswered runs at a quarter of real time: there no answer can come, whatever the pace.
    world_.offer(zraPackage());
    Answer stalled = Answer::ofFile(zip_);
    stalled.stallAfter = fs::file_size(zip_) / 2;
    const std::string fileTarget = std::string(services::kFileTargetPrefix) + "41";
    world_.http().route(fileTarget, stalled);
    startWorker({base(world_)}, {});
    ASSERT_EQ(check(), 0);

    // While the service answers its probe, the stall is waited out.
    worker_->setUpdateActive(UPDATE_COMMAND_DOWNLOAD);
    ASSERT_TRUE(world_.http().waitForStall(std::chrono::seconds(30)));
    const size_t probes = world_.http().requestCount(services::kProbeTarget);
    ASSERT_TRUE(
        world_.http().waitForRequest(services::kProbeTarget, std::chrono::seconds(30), probes + 2));
    world_.http().releaseStalls();
    EXPECT_TRUE(downloadLog_->take().at(0).toBool());
    EXPECT_EQ(fileText(downloaded()), fileText(zip_));

    // A stall the service no longer answers for ends the download as a failure.
    fs::remove(downloaded());
    world_.offer(zraPackage());
    world_.http().route(fileTarget, stalled);
    ASSERT_EQ(check(), 0);
    machine_.builder().timeFactor(0.25).save();
    worker_->setUpdateActive(UPDATE_COMMAND_DOWNLOAD);
    ASSERT_TRUE(world_.http().waitForStall(std::chrono::seconds(30)));
    Answer silent;
    silent.noAnswer = true;
    world_.http().route(services::kProbeTarget, silent);
    EXPECT_FALSE(downloadLog_->take().at(0).toBool());
    EXPECT_FALSE(fs::exists(downloaded()));
}

// Two packages of 1,000,000 and 3,000,000 bytes, each stalled halfway until the watchdog has
// probed the service (more than the half second between two reports): the progress text runs
// over both as one, to 0.25 within the first and on to 1 within the second. The machine keeps
// real time: the check's and the watchdog's probes get their whole five seconds however busy
// the computer is.
TEST_F(ZraUpdateHandlerTest, ProgressRunsOverBothPackagesAsOne) {
    const fs::path zraFile = folder_.path() / "zra.bin";
    const fs::path runFile = folder_.path() / "run.bin";
    std::ofstream(zraFile, std::ios::binary) << std::string(1'000'000, 'z');
    std::ofstream(runFile, std::ios::binary) << std::string(3'000'000, 'r');
    OfferedPackage zra = zraPackage();
    zra.file = zraFile;
    OfferedPackage run = zraPackage();
    run.productCode = "KESTRO_ZIVE_LITE_OTA_WIN";
    run.infoId = 42;
    run.file = runFile;
    world_.offer(zra);
    world_.offer(run);
    for (const auto& [id, file] : {std::pair{"41", zraFile}, std::pair{"42", runFile}}) {
        Answer stalled = Answer::ofFile(file);
        stalled.stallAfter = fs::file_size(file) / 2;
        world_.http().route(std::string(services::kFileTargetPrefix) + id, stalled);
    }
    startWorker({base(world_)}, {});
    worker_->setNeedUpdateType(true, true, false);
    SignalLog progressLog(worker_.get(), &CZRAUpdateHandler::sigUpdateNewVersionDownloadProgress);
    ASSERT_EQ(check(), 0);

    worker_->setUpdateActive(UPDATE_COMMAND_DOWNLOAD);
    for (const char* id : {"41", "42"}) {
        SCOPED_TRACE(id);
        // The first stall is over once the second package is asked for.
        ASSERT_TRUE(world_.http().waitForRequest(std::string(services::kFileTargetPrefix) + id,
                                                 std::chrono::seconds(30)));
        ASSERT_TRUE(world_.http().waitForStall(std::chrono::seconds(30)));
        const size_t probes = world_.http().requestCount(services::kProbeTarget);
        ASSERT_TRUE(world_.http().waitForRequest(services::kProbeTarget, std::chrono::seconds(30),
                                                 probes + 1));
        world_.http().releaseStalls();
    }
    ASSERT_TRUE(downloadLog_->take().at(0).toBool());

    constexpr double kTotal = 4'000'000;
    double lastDownloaded = 0;
    bool withinFirst = false;
    bool withinSecond = false;
    const QList<QVariantList> reports = progressLog.takeAll();
    ASSERT_FALSE(reports.isEmpty());
    for (const QVariantList& report : reports) {
        const QString text = report.at(0).toString();
        SCOPED_TRACE(text.toStdString());
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        EXPECT_EQ(object.value(QStringLiteral("totalBytes")),
                  QJsonValue(QStringLiteral("4000000")));
        const double downloaded = object.value(QStringLiteral("downloadedBytes")).toDouble(-1);
        EXPECT_GE(downloaded, lastDownloaded);
        lastDownloaded = downloaded;
        EXPECT_DOUBLE_EQ(object.value(QStringLiteral("downloadPercentage")).toDouble(-1),
                         downloaded / kTotal);
        EXPECT_EQ(object.value(QStringLiteral("remainingBytes")).toDouble(-1), kTotal - downloaded);
        const double elapsed = object.value(QStringLiteral("elapsedTime")).toDouble(-1);
        EXPECT_GE(elapsed, 0);
        EXPECT_EQ(elapsed, std::floor(elapsed));
        if (elapsed > 0) {
            const double speed = downloaded / 1024 / elapsed;
            EXPECT_DOUBLE_EQ(object.value(QStringLiteral("speed")).toDouble(-1), speed);
            EXPECT_DOUBLE_EQ(object.value(QStringLiteral("remainingTime")).toDouble(-1),
                             (kTotal - downloaded) / 1024 / speed);
        }
        withinFirst = withinFirst || (downloaded > 500'000 && downloaded <= 1'000'000);
        withinSecond = withinSecond || (downloaded > 2'500'000 && downloaded <= kTotal);
    }
    EXPECT_TRUE(withinFirst);
    EXPECT_TRUE(withinSecond);
    // Once at the end.
    const QJsonObject last =
        QJsonDocument::fromJson(reports.back().at(0).toString().toUtf8()).object();
    EXPECT_EQ(last.value(QStringLiteral("downloadPercentage")).toDouble(), 1.0);
    EXPECT_EQ(last.value(QStringLiteral("remainingBytes")).toDouble(), 0.0);
}

// The MD5 answer redirected elsewhere than to an http(s) server is not followed.
TEST_F(ZraUpdateHandlerTest, RedirectsLeadOnlyToWebAddresses) {
    world_.offer(zraPackage());
    world_.http().route(std::string(services::kMd5TargetPrefix) + "41",
                        Answer::redirect("file:///etc/passwd"));
    startWorker({base(world_)}, {});
    ASSERT_EQ(check(), 0);
    EXPECT_FALSE(download());

    world_.http().route("/elsewhere/md5", Answer::text(services::md5HexOfFile(zip_)));
    world_.http().route(std::string(services::kMd5TargetPrefix) + "41",
                        Answer::redirect(world_.baseAddress() + "/elsewhere/md5"));
    ASSERT_EQ(check(), 0);
    EXPECT_TRUE(download());
}

// A package changed after its check is not unpacked; nothing is left of the attempt.
TEST_F(ZraUpdateHandlerTest, PackageIsHashedAgainBeforeItIsUnpacked) {
    world_.offer(zraPackage());
    startWorker({base(world_)}, {});
    ASSERT_EQ(check(), 0);
    ASSERT_TRUE(download());
    writeZip(downloaded(), {{"usb/evil.exe", "changed"}, {"fw/VX10.bin", "image"}});
    const QVariantList result = unpack();
    EXPECT_FALSE(result.at(0).toBool());
    EXPECT_TRUE(fs::is_empty(machine_.builder().machine().tempFolder()));
}

struct HostileCase {
    const char* name;
    std::vector<ZipEntry> entries;
};

// Entries that would land outside the unpack folder refuse the package; what was made is
// removed, and nothing is written outside.
TEST_F(ZraUpdateHandlerTest, HostileArchivesAreRefused) {
    const HostileCase cases[] = {
        {"parent", {{"fw/ok.bin", "x"}, {"usb/../../escaped.txt", "evil"}}},
        {"deeper parent", {{"usb/a/../../../escaped.txt", "evil"}}},
        {"backslash parent", {{"usb\\..\\..\\escaped.txt", "evil"}}},
        {"absolute", {{"usb//tmp/escaped.txt", "evil"}}},
        {"drive", {{"usb/C:/escaped.txt", "evil"}}},
    };
    for (const HostileCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        writeZip(zip_, entry.entries);
        world_.offer(zraPackage());
        worker_.reset();
        std::error_code ignored;
        fs::remove(downloaded(), ignored);
        startWorker({base(world_)}, {});
        ASSERT_EQ(check(), 0);
        ASSERT_TRUE(download());
        EXPECT_FALSE(unpack().at(0).toBool());
        EXPECT_TRUE(fs::is_empty(machine_.builder().machine().tempFolder()));
        for (const auto& file : fs::recursive_directory_iterator(machine_.root())) {
            EXPECT_NE(file.path().filename(), "escaped.txt") << file.path();
        }
    }
}

}  // namespace
}  // namespace kestro::test
