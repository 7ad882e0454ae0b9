// The updater against the receiver's file server stand-in, reached at the address the machine
// maps the receiver's port to: the version rule of one product, the light package first, the
// header and length rules, broken transfers, and the clean-up after failures.
#include <fstream>

#include "updater_fixture.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using services::Answer;

// Same vendor as the dongle in OtherProductsAskForNoVersionFile, so the product id alone switches
// the version rule on.
constexpr DongleUsbIds kVersionCheckedDongle{0x05DD, 0xE013};

class ReceiverDownloadTest : public UpdaterFixture {
  protected:
    services::ReceiverFileNames names() const {
        return services::receiverFileNames(kReceiverPlatform);
    }

    // Runs one download and returns the arguments of its result signal. The signals are counted
    // before the command, so the index `before` belongs to this run even after earlier downloads.
    // On a timeout the state is 99, which no expectation in these tests uses, so the comparison
    // fails as well.
    std::tuple<bool, uint, QString> download() {
        const int before = downloadSpy_->count();
        updater_->setUpdateActive(ZraUpdateDownloadFromDevice);
        EXPECT_TRUE(waitFor(*downloadSpy_, before + 1));
        return downloadSpy_->count() > before ? downloadResult(before)
                                              : std::tuple<bool, uint, QString>{false, 99, {}};
    }

    std::vector<std::string> requested() const { return receiver_.requests(); }
    static std::tuple<bool, uint, QString> failed(uint state) { return {false, state, QString()}; }
};

TEST_F(ReceiverDownloadTest, LightPackageIsDownloadedVerifiedAndInstalled) {
    serveReceiverPackage();
    startUpdater();
    EXPECT_EQ(download(), std::make_tuple(true, uint(ZraDownloadDeviceSuccess), QString()));
    // The whole list is compared: a request for the version file or for the full package would
    // fail here.
    EXPECT_EQ(requested(),
              (std::vector<std::string>{"/" + names().lightMd5, "/" + names().lightPackage}));
    EXPECT_EQ(services::md5HexOfFile(packageFile()),
              services::md5HexOfFile(workFolder() / "receiver-light.zip"));
    ASSERT_GE(downloadProgressSpy_->count(), 1);
    EXPECT_EQ(downloadProgressSpy_->last().at(0).toDouble(), 1.0);

    // The same updater installs what it has just stored, so the package is shown to be usable and
    // not only equal in its digest.
    updater_->setUpdateActive(ZraUpdateInstall);
    ASSERT_TRUE(waitFor(*installSpy_));
    EXPECT_TRUE(installSpy_->at(0).at(0).toBool());
    EXPECT_TRUE(applicationInstalled());
}

// One text of the version file and the complete result of download() it must lead to; without a
// text, no version file is served.
struct VersionCase {
    const char* name;
    std::optional<std::string> versionText;
    std::tuple<bool, uint, QString> expected;
};

class VersionRuleTest : public ReceiverDownloadTest,
                        public ::testing::WithParamInterface<VersionCase> {};

// The package on offer is the same valid one in each case, so only the version text can change the
// result. The version file must be the first request also where the download is refused.
TEST_P(VersionRuleTest, VersionFileDecidesForTheCheckedProduct) {
    const fs::path package = workFolder() / "light.zip";
    writeFlavourPackage(package);
    services::serveReceiverFiles(receiver_, {.platform = kReceiverPlatform,
                                             .versionText = GetParam().versionText,
                                             .lightPackage = package});
    startUpdater({.dongle = kVersionCheckedDongle});
    EXPECT_EQ(download(), GetParam().expected);
    EXPECT_EQ(requested().front(), "/" + names().version);
}

// 4.0.1 is the lowest version shown to pass and 4.0.0 is refused. 4.0.10 has to pass with its line
// end still attached. The zero byte is joined on as a std::string of length one, because a plain
// literal would end at it; the digits 4.1 behind it must not get the version accepted.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionRuleTest,
    ::testing::Values(
        VersionCase{"Minimum", "4.0.1", {true, ZraDownloadDeviceSuccess, QString()}},
        VersionCase{"NewerWithLineEnd", "4.0.10\r\n", {true, ZraDownloadDeviceSuccess, QString()}},
        VersionCase{"Older", "4.0.0", {false, ZraDownloadDeviceVersionTooOld, QString()}},
        VersionCase{"ZeroByteFirst", std::string(1, '\0') + "4.1", {false, 6, QString()}},
        VersionCase{"Missing", std::nullopt, {false, ZraDownloadDeviceNoFile, QString()}}),
    [](const auto& info) { return std::string(info.param.name); });

// The served 3.0.0 is below the 4.0.0 that the checked product refuses, so success here means the
// text had no say.
TEST_F(ReceiverDownloadTest, OtherProductsAskForNoVersionFile) {
    serveReceiverPackage("3.0.0");
    startUpdater({.dongle = {0x05DD, 0xE014}});
    EXPECT_EQ(download(), std::make_tuple(true, uint(ZraDownloadDeviceSuccess), QString()));
    EXPECT_EQ(requested().front(), "/" + names().lightMd5);
}

// Only the full package is served. The missing light digest alone causes the switch: the light
// package itself is not asked for.
TEST_F(ReceiverDownloadTest, MissingLightMd5FileLeadsToTheFullPackage) {
    const fs::path full = workFolder() / "full.zip";
    writeFlavourPackage(full);
    services::serveReceiverFiles(receiver_, {.platform = kReceiverPlatform, .fullPackage = full});
    startUpdater();
    EXPECT_EQ(download(), std::make_tuple(true, uint(ZraDownloadDeviceSuccess), QString()));
    EXPECT_EQ(requested(), (std::vector<std::string>{"/" + names().lightMd5, "/" + names().fullMd5,
                                                     "/" + names().fullPackage}));
}

// Nothing is served. Both digests are tried in turn, and without a digest neither package is
// requested.
TEST_F(ReceiverDownloadTest, NeitherMd5FileIsStateFive) {
    startUpdater();
    EXPECT_EQ(download(), failed(ZraDownloadDeviceNoFile));
    EXPECT_EQ(requested(),
              (std::vector<std::string>{"/" + names().lightMd5, "/" + names().fullMd5}));
}

TEST_F(ReceiverDownloadTest, MissingLightPackageIsReportedWithoutTryingTheFullOne) {
    serveReceiverPackage();
    const fs::path full = workFolder() / "full.zip";
    writeFlavourPackage(full);
    services::serveReceiverFiles(receiver_, {.platform = kReceiverPlatform, .fullPackage = full});
    // Replaces the answer for the package alone, after the files are served, so the light digest
    // is still found. That digest settles the choice: the full package is available, yet the last
    // request stays the light one.
    receiver_.route("/" + names().lightPackage, Answer::notFound());
    startUpdater();
    EXPECT_EQ(download(), failed(ZraDownloadDeviceNoFile));
    EXPECT_EQ(requested().back(), "/" + names().lightPackage);
}

// The answer is built from the package's path, so that a fault can be placed by the file's real
// size. `state` is the state the failed download must report.
struct PackageFaultCase {
    const char* name;
    std::function<Answer(const fs::path& package)> answer;
    uint state;
};

class ReceiverFaultTest : public ReceiverDownloadTest,
                          public ::testing::WithParamInterface<PackageFaultCase> {};

// The digest file stays correct and only the package's answer is faulty, so each case reaches the
// package request before it fails.
TEST_P(ReceiverFaultTest, FailureLeavesNoApplicationAndNoPackage) {
    serveReceiverPackage();
    const fs::path package = workFolder() / "receiver-light.zip";
    receiver_.route("/" + names().lightPackage, GetParam().answer(package));
    // At the real pace: on a shortened clock a busy machine could make a read of the steps
    // before the fault miss its bound, and the case would fail at the wrong step.
    startUpdater();
    // An older installation is put in place first, so that its absence below proves the failed
    // download removed it. In an empty data folder the check would pass without any clean-up.
    fs::create_directories(installFolder());
    std::ofstream(installFolder() / "older") << "older application";
    EXPECT_EQ(download(), failed(GetParam().state));
    EXPECT_FALSE(fs::exists(installFolder()));
    EXPECT_FALSE(fs::exists(packageFile()));
    EXPECT_FALSE(fs::exists(packageFile().string() + ".part"));
}

// An answer given as literal bytes, status line and header included, so that cases can break the
// header itself.
Answer raw(std::string bytes) {
    Answer answer;
    answer.raw = std::move(bytes);
    return answer;
}

// The state tells how far the answer got. Once a usable header has arrived, a wrong digest, a cut,
// a stall or surplus bytes are a failed transfer. An answer with no usable header counts as no
// file. The lower-case case announces 4 bytes and sends 4, so only the spelling of the header name
// makes it fail.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReceiverFaultTest,
    ::testing::Values(
        PackageFaultCase{"Md5Differs",
                         [](const fs::path&) { return Answer::text("not the package"); },
                         ZraDownloadDeviceTransferFailed},
        PackageFaultCase{"CutInTheMiddle",
                         [](const fs::path& package) {
                             Answer answer = Answer::ofFile(package);
                             // Half of the file's size: the connection ends while the announced
                             // length is still outstanding.
                             answer.cutAfter = fs::file_size(package) / 2;
                             return answer;
                         },
                         ZraDownloadDeviceTransferFailed},
        PackageFaultCase{"StallsAfterTheHeader",
                         [](const fs::path& package) {
                             Answer answer = Answer::ofFile(package);
                             answer.stallAfter = 100;
                             return answer;
                         },
                         ZraDownloadDeviceTransferFailed},
        PackageFaultCase{"MoreBytesThanAnnouncedWithTheHeader",
                         [](const fs::path&) {
                             // Announces 4 bytes and sends 10 right behind the header, so the
                             // surplus of 6 can arrive in the same read as the header.
                             return raw("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n0123456789");
                         },
                         ZraDownloadDeviceTransferFailed},
        PackageFaultCase{"NeverAnswers", [](const fs::path&) { return raw(""); },
                         ZraDownloadDeviceNoFile},
        PackageFaultCase{"HeaderNeverEnds",
                         [](const fs::path&) {
                             // No blank line follows the 2000 bytes of padding, so the end of the
                             // header is not found.
                             return raw("HTTP/1.1 200 OK\r\nX-Padding: " + std::string(2000, 'x'));
                         },
                         ZraDownloadDeviceNoFile},
        PackageFaultCase{
            "LengthNameInLowerCase",
            [](const fs::path&) { return raw("HTTP/1.1 200 OK\r\ncontent-length: 4\r\n\r\nabcd"); },
            ZraDownloadDeviceNoFile},
        PackageFaultCase{
            "LengthZero",
            [](const fs::path&) { return raw("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"); },
            ZraDownloadDeviceNoFile},
        PackageFaultCase{"LengthBeyondThirtyOneBits",
                         [](const fs::path&) {
                             // 4294967296 is 2 to the power of 32: cut to 32 bits it would become
                             // 0, so the length has to be checked before it is narrowed.
                             return raw("HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n");
                         },
                         ZraDownloadDeviceNoFile},
        PackageFaultCase{"NotHttp", [](const fs::path&) { return raw("SSH-2.0\r\n\r\n"); },
                         ZraDownloadDeviceNoFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReceiverDownloadTest, PackageLargerThanTheFreeSpaceIsStateFour) {
    serveReceiverPackage();
    startUpdater();
    // One byte less than the package needs, the closest case that must still be refused. Neither
    // the package nor its partial file may remain.
    machine_.builder()
        .systemFreeBytes(fs::file_size(workFolder() / "receiver-light.zip") - 1)
        .save();
    EXPECT_EQ(download(), failed(ZraDownloadDeviceTransferFailed));
    EXPECT_FALSE(fs::exists(packageFile()));
    EXPECT_FALSE(fs::exists(packageFile().string() + ".part"));
}

TEST_F(ReceiverDownloadTest, NoReceiverBehindTheTunnelIsStateFour) {
    startUpdater();
    machine_.builder().receiver(services::kReceiverAddress, services::kReceiverFileServerPort, 1);
    machine_.builder().save();
    EXPECT_EQ(download(), failed(ZraDownloadDeviceTransferFailed));
}

}  // namespace
}  // namespace kestro::test
