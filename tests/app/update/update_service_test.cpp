// The updater against the update service stand-in over HTTPS: the check, the download with its
// redirects, watchdog and cancellation, verification, and the clean-up after every failure.
#include <QFileInfo>
#include <QSslCertificate>
#include <fstream>

#include "updater_fixture.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using services::Answer;
using services::OfferedPackage;

// Commands go in through setUpdateActive and results come back through the fixture's signal spies.
// The helpers turn each such pair into a blocking call that returns the result of its own command.
class UpdateServiceTest : public UpdaterFixture {
  protected:
    // Runs command 0 and returns its result.
    int check() {
        // Counted before the command is sent, so that the result of an earlier check is not taken
        // for this one.
        const int before = checkSpy_->count();
        updater_->setUpdateActive(ZraUpdateCheck);
        // An ASSERT cannot be used in a function that returns a value, so a timeout is recorded
        // here and the function then returns -1, which no test expects.
        EXPECT_TRUE(waitFor(*checkSpy_, before + 1));
        return checkSpy_->count() > before ? checkSpy_->at(before).at(0).toInt() : -1;
    }

    // Runs command 1 and returns its result.
    std::tuple<bool, uint, QString> download() {
        // The index of the coming result, for the same reason as in check(). After a timeout the
        // tuple carries state 99, which the tests never expect.
        const int before = downloadSpy_->count();
        updater_->setUpdateActive(ZraUpdateDownloadFromService);
        EXPECT_TRUE(waitFor(*downloadSpy_, before + 1));
        return downloadSpy_->count() > before ? downloadResult(before)
                                              : std::tuple<bool, uint, QString>{false, 99, {}};
    }

    // An application installed earlier, which a failed download must take away.
    void installOlderApplication() {
        // Without these files, expectNothingLeft() would also pass for a download that removes
        // nothing, because neither the folder nor the package would have been there.
        fs::create_directories(installFolder() / "old");
        std::ofstream(installFolder() / "old" / "file") << "older";
        std::ofstream(packageFile()) << "older package";
    }

    // The ".part" name beside the package is checked as well, so a half-written download counts as
    // something left behind.
    void expectNothingLeft() {
        EXPECT_FALSE(fs::exists(installFolder()));
        EXPECT_FALSE(fs::exists(packageFile()));
        EXPECT_FALSE(fs::exists(packageFile().string() + ".part"));
    }
};

// The three commands run in their order of use: check, download, install. Each step is asserted or
// awaited before the next, since the later ones build on its outcome.
TEST_F(UpdateServiceTest, OfferedPackageIsDownloadedVerifiedAndInstalled) {
    const OfferedPackage offered = offerFlavourPackage();
    startUpdater();
    ASSERT_EQ(check(), 0);

    EXPECT_EQ(download(), std::make_tuple(true, uint(ZraDownloadServiceSuccess), QString("4.1.0")));
    EXPECT_EQ(services::md5HexOfFile(packageFile()), services::md5HexOfFile(offered.file));
    // The service download tells its progress on the handler's thread and its result on the
    // worker's, so the last progress may come after the result.
    const auto complete = [&] {
        // The count guards last(), which must not be called on an empty list. The final progress
        // has to be exactly 1.0, not merely close to it.
        return downloadProgressSpy_->count() > 0 &&
               downloadProgressSpy_->last().at(0).toDouble() == 1.0;
    };
    QElapsedTimer clock;
    clock.start();
    // Each wait runs the event loop and returns early when a progress signal comes. The short
    // slices mean that a signal arriving between the test and the wait costs at most 100 ms, and
    // the clock bounds the whole loop at 30 s.
    while (!complete() && clock.elapsed() < 30000) {
        downloadProgressSpy_->wait(100);
    }
    ASSERT_TRUE(complete());
    // The second argument is a byte count, which at full progress must equal the size of the
    // package.
    EXPECT_EQ(downloadProgressSpy_->last().at(1).toLongLong(), qint64(fs::file_size(offered.file)));

    updater_->setUpdateActive(ZraUpdateInstall);
    ASSERT_TRUE(waitFor(*installSpy_));
    EXPECT_TRUE(installSpy_->at(0).at(0).toBool());
    EXPECT_TRUE(applicationInstalled());
    // An ASSERT, because the next line calls last() and needs at least one entry.
    ASSERT_GE(saveProgressSpy_->count(), 1);
    EXPECT_EQ(saveProgressSpy_->last().at(0).toDouble(), 1.0);

    // Exactly one query for the digest and one for the file: a repeated or doubled download would
    // still install correctly but would show up here.
    const std::vector<std::string> requests = service_.http().requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/api/download/md5/17"), 1);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/api/download/file/17"), 1);
}

TEST_F(UpdateServiceTest, NoPackageOfferedReportsOne) {
    service_.offerNothing(kProductCode);
    startUpdater();
    // A check reports 0 when a package is offered and 1 when there is none to fetch.
    EXPECT_EQ(check(), 1);
}

struct AnswerCase {
    const char* name;
    // A std::string and not a C string, because two of the rows contain a zero byte that must
    // reach the service.
    std::string body;
    int expected;
};

// The base fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class VersionAnswerTest : public UpdateServiceTest,
                          public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VersionAnswerTest, AnswerDecidesTheCheck) {
    // No package is offered in this test, so the probes and the version query get their answers by
    // hand, the latter with the body of the row.
    service_.answerProbes();
    service_.http().route(services::versionQueryTarget(kProductCode),
                          Answer::text(GetParam().body));
    startUpdater();
    EXPECT_EQ(check(), GetParam().expected);
}

// An answer that cannot be read as an object counts as no offer, not as an error of its own, and
// so does the id 0. The answer ends at its first zero byte: with the byte after the closing brace,
// {"Info_id":17} remains and the check gives 0; with the byte before the 17, the remaining text is
// no valid JSON and the check gives 1.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersionAnswerTest,
    ::testing::Values(
        AnswerCase{"Offered", R"({"Info_id":17,"AppName":"Orbalo","AppSize":5})", 0},
        AnswerCase{"IdAsText", R"({"Info_id":"17","AppName":"Orbalo"})", 0},
        AnswerCase{"IdZero", R"({"Info_id":0,"AppName":"Orbalo","AppSize":5})", 1},
        AnswerCase{"NotJson", "<html>maintenance</html>", 1},
        AnswerCase{"JsonArray", R"([{"Info_id":17}])", 1},
        AnswerCase{"ZeroByteCutsTheAnswer", std::string(R"({"Info_id":17})") + '\0' + "junk", 0},
        AnswerCase{"ZeroByteBeforeTheEnd", std::string(R"({"Info_id":)") + '\0' + "17}", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateServiceTest, UnreachableBaseFallsBackWithoutProbingTheFallback) {
    services::UpdateService fallback(testCertificate("server.pem"), testCertificate("server.key"));
    OfferedPackage package;
    package.productCode = kProductCode;
    package.file = workFolder() / "fallback.zip";
    writeFlavourPackage(package.file);
    fallback.offer(package);
    // Nothing answers at the base address, so whatever the updater receives in this test comes
    // from the fallback.
    startUpdater(
        {.base = unreachableAddress(), .fallback = fallback.baseAddress(), .testMode = true});
    EXPECT_EQ(check(), 0);
    const std::vector<std::string> requests = fallback.http().requests();
    // The check succeeded through the fallback although that server never saw a probe: after a
    // failed base it is used directly.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), services::kProbeTarget), 0);
    // The download must stay with the fallback too, as the base is still unreachable.
    EXPECT_EQ(download(), std::make_tuple(true, uint(ZraDownloadServiceSuccess), QString("4.1.0")));
}

TEST_F(UpdateServiceTest, ServerWithAnUntrustedCertificateIsNotBelieved) {
    services::UpdateService impostor(testCertificate("untrusted.pem"),
                                     testCertificate("untrusted.key"));
    OfferedPackage package;
    package.productCode = kProductCode;
    package.file = workFolder() / "impostor.zip";
    writeFlavourPackage(package.file);
    impostor.offer(package);
    // Base and fallback both lead to the impostor, so no trusted server can step in and hide a
    // wrongly accepted certificate.
    startUpdater({.base = impostor.baseAddress(), .fallback = impostor.baseAddress()});
    EXPECT_EQ(check(), 1);
    // The result 1 could also come from a refused answer. The empty request list shows that the
    // connection ended at the certificate, before any request was sent.
    EXPECT_TRUE(impostor.http().requests().empty());
}

TEST_F(UpdateServiceTest, RedirectsOfTheMd5QueryAndTheFileAreFollowed) {
    const OfferedPackage offered = offerFlavourPackage();
    auto& http = service_.http();
    // These routes are set after the package was offered, so they take the place of the direct
    // answers for id 17. Each query is redirected once, which is allowed; the failure table covers
    // a second redirect.
    http.route("/api/download/md5/17", Answer::redirect(service_.baseAddress() + "/cdn/md5"));
    // The text after the 32 digits must be ignored, or the comparison with the file's digest would
    // fail.
    http.route("/cdn/md5", Answer::text(services::md5HexOfFile(offered.file) + "trailing"));
    http.route("/api/download/file/17", Answer::redirect(service_.baseAddress() + "/cdn/file"));
    http.route("/cdn/file", Answer::ofFile(offered.file));
    startUpdater();
    ASSERT_EQ(check(), 0);
    EXPECT_EQ(download(), std::make_tuple(true, uint(ZraDownloadServiceSuccess), QString("4.1.0")));
    EXPECT_EQ(services::md5HexOfFile(packageFile()), services::md5HexOfFile(offered.file));
}

struct FailureCase {
    const char* name;
    // Changes the routes of the offered package (id 17) to the fault.
    std::function<void(services::UpdateService&, const OfferedPackage&)> fault;
    // The disk of the package has a byte less free than the package needs.
    bool diskOneByteShort = false;
};

class DownloadFailureTest : public UpdateServiceTest,
                            public ::testing::WithParamInterface<FailureCase> {};

// The course is the same for each row: offer a good package, spoil one thing, check, download. The
// order matters, because the fault has to replace routes that the offer has set up.
TEST_P(DownloadFailureTest, FailsWithStateTwoAndLeavesNothingBehind) {
    const OfferedPackage offered = offerFlavourPackage();
    GetParam().fault(service_, offered);
    // The check's bounded waits run at the real pace, so a busy machine cannot make the probe
    // miss its answer; the download's watchdog then runs on the fast clock.
    startUpdater({.timeFactor = 1.0});
    // One byte below the need is the tightest case: a test for room that is off by one would let
    // this download through.
    if (GetParam().diskOneByteShort) {
        machine_.builder().systemFreeBytes(fs::file_size(offered.file) - 1).save();
    }
    // The check has to succeed in spite of the fault, even with an empty application name or a
    // short disk, so that the failure is known to come from the download.
    ASSERT_EQ(check(), 0);
    // From here on, time bounds shrink to a twentieth, so a bound of 10 s ends after half a
    // second.
    machine_.builder().timeFactor(0.05).save();
    // Placed after the check, so that the download alone answers for the removal.
    installOlderApplication();
    EXPECT_EQ(download(), std::make_tuple(false, uint(ZraDownloadServiceFailed), QString()));
    expectNothingLeft();
}

// The lambdas take the package by value and change their own copy; offering that copy again makes
// the service announce the changed data.
void reoffer(services::UpdateService& service, OfferedPackage package) {
    service.offer(package);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"WrongMd5",
                    [](auto& service, auto offered) {
                        // The digest keeps its proper length of 32 digits and the file is
                        // untouched, so only the comparison of the two can fail.
                        offered.md5 = std::string(32, '0');
                        reoffer(service, offered);
                    }},
        FailureCase{"UpperCaseMd5",
                    [](auto& service, auto offered) {
                        std::string md5 = services::md5HexOfFile(offered.file);
                        // The digits are right and only their case differs: the digest is compared
                        // with its case.
                        std::transform(md5.begin(), md5.end(), md5.begin(), ::toupper);
                        offered.md5 = md5;
                        reoffer(service, offered);
                    }},
        FailureCase{"SizeDiffersFromAppSize",
                    [](auto& service, auto offered) {
                        // One byte more is announced than the file holds, so a body that arrives
                        // whole and undamaged is still refused.
                        offered.appSize = fs::file_size(offered.file) + 1;
                        reoffer(service, offered);
                    }},
        // The bytes beyond the announced size end the download at once: the service stalls
        // after them, so a download that waited for the body's end would never end.
        FailureCase{"MoreBytesThanAppSize",
                    [](auto& service, auto offered) {
                        const uint64_t size = fs::file_size(offered.file);
                        // For a package of 1000 bytes, 500 are announced and 750 are sent before
                        // the stall, so the surplus is on the wire while the body is still
                        // unfinished.
                        offered.appSize = size / 2;
                        reoffer(service, offered);
                        Answer stalled = Answer::ofFile(offered.file);
                        stalled.stallAfter = size * 3 / 4;
                        service.http().route("/api/download/file/17", stalled);
                    }},
        FailureCase{"DiskWithoutRoomForAppSize", [](auto&, auto) {}, true},
        FailureCase{"EmptyAppName",
                    [](auto& service, auto offered) {
                        // The name is not needed for the check, which still reports 0, but the
                        // download does not go ahead without it.
                        offered.appName = "";
                        reoffer(service, offered);
                    }},
        FailureCase{"Md5NotFound",
                    [](auto& service, auto) {
                        service.http().route("/api/download/md5/17", Answer::notFound());
                    }},
        FailureCase{"FileNotFound",
                    [](auto& service, auto) {
                        service.http().route("/api/download/file/17", Answer::notFound());
                    }},
        FailureCase{"FileRedirectedTwice",
                    [](auto& service, auto) {
                        // The first redirect leads to an address that redirects to itself, so an
                        // updater that followed each one would never finish.
                        service.http().route("/api/download/file/17",
                                             Answer::redirect(service.baseAddress() + "/again"));
                        service.http().route("/again",
                                             Answer::redirect(service.baseAddress() + "/again"));
                    }},
        FailureCase{"FileRedirectedToPlainHttp",
                    [](auto& service, auto offered) {
                        // The redirect leaves https for plain http on the service's own port. The
                        // download must fail even though the target is routed to the right file.
                        service.http().route(
                            "/api/download/file/17",
                            Answer::redirect("http://127.0.0.1:" +
                                             std::to_string(service.http().port()) + "/plain"));
                        service.http().route("/plain", Answer::ofFile(offered.file));
                    }},
        FailureCase{"Md5RedirectedToPlainHttp",
                    [](auto& service, auto) {
                        // The digest is held to the same rule as the file: fetched without TLS, it
                        // could not vouch for anything.
                        service.http().route(
                            "/api/download/md5/17",
                            Answer::redirect("http://127.0.0.1:" +
                                             std::to_string(service.http().port()) + "/md5"));
                    }},
        FailureCase{"TransferCutInTheMiddle",
                    [](auto& service, auto offered) {
                        Answer cut = Answer::ofFile(offered.file);
                        // The connection ends after half of the body, unlike a stall, where it
                        // stays open and silent.
                        cut.cutAfter = fs::file_size(offered.file) / 2;
                        service.http().route("/api/download/file/17", cut);
                    }},
        FailureCase{"HeadersNeverCome",
                    [](auto& service, auto) {
                        // With an empty raw answer not even a status line arrives, so nothing but
                        // a time bound can end the wait for the headers.
                        Answer silent;
                        silent.raw = "";
                        service.http().route("/api/download/file/17", silent);
                    }},
        FailureCase{"ServiceAnswersWithAnError",
                    [](auto& service, auto) {
                        // The body "busy" of an error answer must not be taken for package data.
                        service.http().route("/api/download/file/17", Answer::text("busy", 503));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The tests of this class share one course: offer, set the stalling route, start and check, send
// the download command, then wait for the stall. From that point the service has sent half of the
// body, and each test decides what happens next.
class StallTest : public UpdateServiceTest {
  protected:
    // The check runs at the real pace, so a busy machine cannot make its probe miss its bound.
    // The download's watch periods and probe bound then run a quarter of real time: short
    // enough for several periods per test, long enough that a probe answered on a busy machine
    // (a TLS handshake under the sanitizers) still comes within its bound.
    static constexpr double kWatchTimeFactor = 0.25;

    // The ASSERT leaves only this function when it fails. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise the test would go on without a successful check.
    void startAndCheck() {
        startUpdater({.timeFactor = 1.0});
        ASSERT_EQ(check(), 0);
        machine_.builder().timeFactor(kWatchTimeFactor).save();
    }

    void stallHalfway(const OfferedPackage& offered) {
        Answer stalled = Answer::ofFile(offered.file);
        // Half the body goes out, then the connection stays open without data until the stalls are
        // released.
        stalled.stallAfter = fs::file_size(offered.file) / 2;
        service_.http().route("/api/download/file/17", stalled);
    }

    // Waits until the watchdog has probed the bare base address `count` times.
    bool waitForProbes(size_t count) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            const auto requests = service_.http().requests();
            // The whole list of requests is counted each time, so the number asked for is a total
            // and not the probes since this call.
            if (size_t(std::count(requests.begin(), requests.end(), "/")) >= count) {
                return true;
            }
            // This spy serves only as a pause that keeps the event loop running for up to 20 ms; a
            // plain sleep would block this thread's events.
            QSignalSpy idle(updater_.get(), &CZRAUpdateHandler::sigInstallFileResult);
            idle.wait(20);
        }
        return false;
    }
};

TEST_F(StallTest, StallWhileTheServiceAnswersKeepsWaitingAndCompletes) {
    const OfferedPackage offered = offerFlavourPackage();
    stallHalfway(offered);
    ASSERT_NO_FATAL_FAILURE(startAndCheck());
    updater_->setUpdateActive(ZraUpdateDownloadFromService);
    ASSERT_TRUE(service_.http().waitForStall(std::chrono::seconds(30)));
    ASSERT_TRUE(waitForProbes(2));
    // The silence has outlasted the probes without ending the download: as long as the service
    // answers them, neither success nor failure may be reported.
    EXPECT_EQ(downloadSpy_->count(), 0);
    // The rest of the body now arrives, and the download has to complete with the full, verified
    // package.
    service_.http().releaseStalls();
    ASSERT_TRUE(waitFor(*downloadSpy_));
    EXPECT_EQ(downloadResult(),
              std::make_tuple(true, uint(ZraDownloadServiceSuccess), QString("4.1.0")));
}

TEST_F(StallTest, StallAfterWhichTheServiceIsGoneFailsOnce) {
    const OfferedPackage offered = offerFlavourPackage();
    stallHalfway(offered);
    ASSERT_NO_FATAL_FAILURE(startAndCheck());
    updater_->setUpdateActive(ZraUpdateDownloadFromService);
    ASSERT_TRUE(service_.http().waitForStall(std::chrono::seconds(30)));
    // Refusing starts only once the stall is reached, so the headers and half the body have
    // arrived and the failure falls into the watched part of the transfer.
    service_.http().refuseAll(true);
    ASSERT_TRUE(waitFor(*downloadSpy_));
    EXPECT_EQ(downloadResult(), std::make_tuple(false, uint(ZraDownloadServiceFailed), QString()));
    // Here a timeout is the good outcome: the line waits up to 300 ms for a second result that
    // must not come.
    EXPECT_FALSE(waitFor(*downloadSpy_, 2, 300)) << "exactly one result";
    expectNothingLeft();
}

TEST_F(StallTest, CancelDuringTheBodyReportsStateThree) {
    const OfferedPackage offered = offerFlavourPackage();
    stallHalfway(offered);
    ASSERT_NO_FATAL_FAILURE(startAndCheck());
    // A cancelled download has to clean up like a failed one, so there must be something to
    // remove.
    installOlderApplication();
    updater_->setUpdateActive(ZraUpdateDownloadFromService);
    ASSERT_TRUE(service_.http().waitForStall(std::chrono::seconds(30)));
    // The watchdog's probe shows that the body is being watched (a cancel during the header
    // wait takes the request's error path instead).
    ASSERT_TRUE(waitForProbes(1));
    updater_->cancelDownloadUpdate();
    ASSERT_TRUE(waitFor(*downloadSpy_));
    // A cancellation has a state of its own, distinct from the failed state, and it carries no
    // version.
    EXPECT_EQ(downloadResult(),
              std::make_tuple(false, uint(ZraDownloadServiceCancelled), QString()));
    expectNothingLeft();
}

TEST_F(UpdateServiceTest, CancelBeforeTheDownloadStartsHasNoEffect) {
    offerFlavourPackage();
    startUpdater();
    ASSERT_EQ(check(), 0);
    // No download is running yet, so this cancel must not be remembered; otherwise the download
    // below would report the cancelled state.
    updater_->cancelDownloadUpdate();
    EXPECT_EQ(download(), std::make_tuple(true, uint(ZraDownloadServiceSuccess), QString("4.1.0")));
}

TEST_F(UpdateServiceTest, CommandsRunInOrderAndUnknownBytesAreConsumedSilently) {
    service_.offerNothing(kProductCode);
    startUpdater();
    QSignalSpy anyDownload(updater_.get(), &CZRAUpdateHandler::sigUpdateDownloadUpdateResult);
    // The unknown command goes first, so the two check results also prove that it did not block
    // the commands behind it.
    updater_->setUpdateActive(7);
    updater_->setUpdateActive(ZraUpdateCheck);
    updater_->setUpdateActive(ZraUpdateCheck);
    // Two equal commands in a row must give two results; they are not merged into one.
    ASSERT_TRUE(waitFor(*checkSpy_, 2));
    EXPECT_EQ(checkSpy_->at(0).at(0).toInt(), 1);
    EXPECT_EQ(checkSpy_->at(1).at(0).toInt(), 1);
    // Commands run in order, so by now the unknown one has been dealt with, and a result it had
    // caused would have been counted.
    EXPECT_EQ(anyDownload.count(), 0);
    EXPECT_EQ(installSpy_->count(), 0);
}

// The trust configuration is kept per file of extra authorities: each one trusts its own
// authorities beside the system's, whichever was asked for first.
TEST(UpdateServiceTrustTest, EachFileOfExtraAuthoritiesIsTrustedBesideTheSystemStore) {
    const QString caFile = QString::fromStdString(testCertificate("ca.pem").string());
    const QList<QSslCertificate> testAuthority = QSslCertificate::fromPath(caFile, QSsl::Pem);
    // An ASSERT, since first() below needs an element; a test file that cannot be read would give
    // an empty list.
    ASSERT_EQ(testAuthority.size(), 1);
    UpdateServiceSettings withTestAuthority;
    withTestAuthority.extraCertificateAuthorities = caFile;
    const UpdateServiceSettings systemOnly;

    // In the first round the configuration with the test authority is asked for before the plain
    // one; in the second round both have been asked for already. A configuration kept for one and
    // handed out for the other would show in one of the checks.
    for (int round = 0; round < 2; ++round) {
        const QList<QSslCertificate> trusted =
            withTestAuthority.sslConfiguration().caCertificates();
        EXPECT_TRUE(trusted.contains(testAuthority.first()));
        for (const QSslCertificate& system : QSslConfiguration::systemCaCertificates()) {
            // An ASSERT stops at the first missing authority instead of reporting each one in the
            // store.
            ASSERT_TRUE(trusted.contains(system));
        }
        // The test authority must not leak into settings that name no extra file.
        EXPECT_FALSE(
            systemOnly.sslConfiguration().caCertificates().contains(testAuthority.first()));
        EXPECT_EQ(systemOnly.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
    }
}

}  // namespace
}  // namespace kestro::test
