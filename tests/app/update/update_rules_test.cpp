// The input rules of the updater as tables: entry names and link targets of packages, the
// receiver's answer header, and the service settings read from the environment.
#include <gtest/gtest.h>

#include "update/package_entry_path.h"
#include "update/receiver_http_header.h"
#include "update/update_service_protocol.h"
#include "update/update_service_settings.h"

namespace {

// The rows hold for both platform flavours: the table carries no platform switch, so a name
// belongs here only if Windows and macOS agree on it.
struct NameCase {
    const char* name;
    bool safe;
};

class EntryNameTest : public ::testing::TestWithParam<NameCase> {};

// The rows get no name generator, so GoogleTest only numbers them; the entry name is streamed into
// the message to tell which row failed.
TEST_P(EntryNameTest, OnlyRelativeNamesWithoutParentPartsAreSafe) {
    EXPECT_EQ(package_entry_path::isSafeEntryName(GetParam().name), GetParam().safe)
        << GetParam().name;
}

// A ".." counts only as a whole path part: "name..with..dots" passes, while "a/.." fails although
// it climbs no higher than the root folder. The backslash separates parts as the slash does, on
// macOS too, so "a\\..\\x" is refused. A drive letter is refused with or without a separator after
// it ("C:/x", "c:x"), and so is the empty name.
INSTANTIATE_TEST_SUITE_P(Names, EntryNameTest,
                         ::testing::Values(NameCase{"Orbalo.app/Contents/MacOS/Orbalo", true},
                                           NameCase{"folder/", true}, NameCase{"a/./b", true},
                                           NameCase{"name..with..dots", true},
                                           NameCase{"../x", false}, NameCase{"a/../../x", false},
                                           NameCase{"a/..", false}, NameCase{"a\\..\\x", false},
                                           NameCase{"/etc/x", false}, NameCase{"\\x", false},
                                           NameCase{"C:/x", false}, NameCase{"c:x", false},
                                           NameCase{"", false}));

// Names that Windows writes as another name or as no file at all; each is a plain name on
// macOS, where it installs as it is.
struct SystemNameCase {
    const char* name;
    // Read only in the Windows flavour; other builds ignore it.
    bool safeOnWindows;
};

class SystemNameTest : public ::testing::TestWithParam<SystemNameCase> {};

// The flavour is fixed when the test is compiled, so one build checks one side of the table. A
// change of the name rules needs a run in both flavours.
TEST_P(SystemNameTest, OnlyNamesWindowsWritesAsThemselvesAreSafeThere) {
#ifdef KESTRO_FLAVOUR_WINDOWS
    const bool safe = GetParam().safeOnWindows;
#else
    // Outside the Windows flavour each row must pass, so the general rules have to accept a name
    // before it may join this table. "a/b:c" shows how narrow the drive rule is: a letter and a
    // colon are refused at the start of the name, not at the start of a later part.
    const bool safe = true;
#endif
    EXPECT_EQ(package_entry_path::isSafeEntryName(GetParam().name), safe) << GetParam().name;
}

// Device names match in either case, in any part of the path and before any extension: "nul",
// "sub/COM1", "Prn.tar.gz". A superscript digit after COM or LPT counts too, whether in UTF-8 or
// as a single byte. The part before the first dot must match as a whole, so "CONSOLE", "COM10" and
// "xNUL.txt" pass. A part that ends in a dot or a space is refused, and so is "...", but the
// single "." in "a/./b" stays allowed.
INSTANTIATE_TEST_SUITE_P(
    Names, SystemNameTest,
    ::testing::Values(SystemNameCase{"CON", false}, SystemNameCase{"nul", false},
                      SystemNameCase{"NUL.txt", false}, SystemNameCase{"aux.dll", false},
                      SystemNameCase{"sub/COM1", false}, SystemNameCase{"Prn.tar.gz", false},
                      SystemNameCase{"LPT1", false}, SystemNameCase{"lpt0/x.txt", false},
                      SystemNameCase{"CONIN$", false}, SystemNameCase{"conout$.log", false},
                      SystemNameCase{"NUL .txt", false}, SystemNameCase{"COM\xc2\xb9", false},
                      SystemNameCase{"LPT\xb3.txt", false}, SystemNameCase{"a\\AUX\\b", false},
                      SystemNameCase{"Orbalo.exe.", false}, SystemNameCase{"folder./x", false},
                      SystemNameCase{"x ", false}, SystemNameCase{"x \\y", false},
                      SystemNameCase{"...", false}, SystemNameCase{"a.txt:stream", false},
                      SystemNameCase{"a/b:c", false}, SystemNameCase{"CONSOLE", true},
                      SystemNameCase{"COM10", true}, SystemNameCase{"LPT", true},
                      SystemNameCase{"xNUL.txt", true}, SystemNameCase{"nul_device/a.txt", true},
                      SystemNameCase{".hidden", true}, SystemNameCase{"a/./b", true},
                      SystemNameCase{"folder/", true}, SystemNameCase{"name..with..dots", true},
                      SystemNameCase{" leading space", true}));

// The link is the entry's own path in the package, and a relative target is resolved from the
// folder that holds the link, not from the root.
struct LinkCase {
    const char* link;
    const char* target;
    bool safe;
};

class LinkTargetTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTargetTest, TargetsStayBelowTheInstallFolder) {
    // Both arguments are plain strings, so swapping them would still compile but would test
    // something else: the link comes first, then its target.
    EXPECT_EQ(package_entry_path::isSafeLinkTarget(GetParam().link, GetParam().target),
              GetParam().safe)
        << GetParam().link << " -> " << GetParam().target;
}

// From "a/b/link" the target "../../c" climbs to the root and comes down at "c", which is allowed;
// from "a/link" the same climb ends one level above the root and is refused. Reaching the root
// itself is not enough either: "a/link" to ".." and "link" to "." both fail, because the target
// must lie below the folder. Absolute, drive and empty targets are refused.
INSTANTIATE_TEST_SUITE_P(
    Targets, LinkTargetTest,
    ::testing::Values(LinkCase{"App.app/F.framework/Versions/Current", "A", true},
                      LinkCase{"App.app/F.framework/F", "Versions/Current/F", true},
                      LinkCase{"App.app/Contents/Resources/r", "../Frameworks/x", true},
                      LinkCase{"a/b/link", "../../c", true}, LinkCase{"a/link", "../../x", false},
                      LinkCase{"link", "..", false}, LinkCase{"a/link", "..", false},
                      LinkCase{"link", ".", false}, LinkCase{"link", "/usr/lib", false},
                      LinkCase{"link", "C:/Windows", false}, LinkCase{"a/link", "..\\..\\x", false},
                      LinkCase{"link", "", false}));

struct HeaderCase {
    const char* name;
    const char* received;
    ReceiverHeader::Verdict verdict;
    bool status200;
    // Compared for accepted headers only; the 0 in the other rows is a filler.
    qint64 length;
};

class ReceiverHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReceiverHeaderTest, StatusAndLengthAreRead) {
    // The conversion from a C string ends at the first zero byte, so a row cannot carry one inside
    // its header.
    const ReceiverHeader header = parseReceiverHeader(QByteArray(GetParam().received));
    EXPECT_EQ(header.verdict, GetParam().verdict);
    // Checked for each row, unlike the length. The flag is expected to be false even where the
    // status line says "200 OK" but the header is incomplete or its length is unusable, as in
    // "NoLength".
    EXPECT_EQ(header.status200, GetParam().status200);
    if (GetParam().verdict == ReceiverHeader::Verdict::Accepted) {
        EXPECT_EQ(header.contentLength, GetParam().length);
    }
}

using Verdict = ReceiverHeader::Verdict;

// Without the blank line the verdict is Incomplete, even when status and length are already there.
// After it, the status line needs its reason phrase, and the length must lie between 1 and
// 2147483647. The field name is matched with its case but without the spaces around it, so "
// Content-Length :  7 " gives 7, and a second length is ignored.
INSTANTIATE_TEST_SUITE_P(
    Headers, ReceiverHeaderTest,
    ::testing::Values(
        HeaderCase{"Ok", "HTTP/1.1 200 OK\r\nContent-Length: 32\r\n\r\nbody", Verdict::Accepted,
                   true, 32},
        HeaderCase{"StatusLineOnly", "HTTP/1.1 200 OK\r\n", Verdict::Incomplete, false, 0},
        HeaderCase{"NoBlankLineYet", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n",
                   Verdict::Incomplete, false, 0},
        HeaderCase{
            "FirstLengthCounts",
            "HTTP/1.0 200 OK\r\nServer: x\r\n Content-Length :  7 \r\nContent-Length: 9\r\n\r\n",
            Verdict::Accepted, true, 7},
        HeaderCase{"NotFound", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n",
                   Verdict::Refused, false, 0},
        HeaderCase{"NotHttp", "ICY 200 OK\r\nContent-Length: 9\r\n\r\n", Verdict::Refused, false,
                   0},
        HeaderCase{"NoReasonPhrase", "HTTP/1.1 200\r\nContent-Length: 9\r\n\r\n", Verdict::Refused,
                   false, 0},
        HeaderCase{"LowerCaseName", "HTTP/1.1 200 OK\r\ncontent-length: 9\r\n\r\n",
                   Verdict::Refused, false, 0},
        HeaderCase{"NoLength", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", Verdict::Refused, false, 0},
        HeaderCase{"LengthNotANumber", "HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\n",
                   Verdict::Refused, false, 0},
        HeaderCase{"LengthZero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", Verdict::Refused,
                   false, 0},
        HeaderCase{"LengthNegative", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n",
                   Verdict::Refused, false, 0},
        HeaderCase{"LengthAboveThirtyOneBits",
                   "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n", Verdict::Refused, false,
                   0},
        HeaderCase{"LargestLength", "HTTP/1.1 200 OK\r\nContent-Length: 2147483647\r\n\r\n",
                   Verdict::Accepted, true, 2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateProtocolTest, AnswerMembersAreReadAsIntegersAndTexts) {
    const auto description = update_protocol::parsePackageDescription(
        R"({"Info_id":"42","Version":4.5,"AppName":"Orbalo","AppSize":-3,"Other":[1]})");
    EXPECT_EQ(description.infoId, 42u);
    EXPECT_EQ(description.version, QStringLiteral("4.5"));
    EXPECT_EQ(description.appName, QStringLiteral("Orbalo"));
    EXPECT_EQ(description.appSize, 0u);
    // The digest text is cut to its first 32 characters, so 40 become 32; a shorter text stays as
    // it is and is not padded.
    EXPECT_EQ(update_protocol::md5Text(QByteArray(40, 'a')), QString(32, QLatin1Char('a')));
    EXPECT_EQ(update_protocol::md5Text("short"), QStringLiteral("short"));
}

TEST(UpdateServiceSettingsTest, EnvironmentNamesTheServersAndTheExtraAuthorities) {
    qputenv("TARPEX_UPDATE_SERVER", "https://a.example");
    qputenv("TARPEX_UPDATE_STAGING_FALLBACK", "https://192.0.2.1");
    qputenv("TARPEX_UPDATE_CA_FILE", "/etc/test-ca.pem");
    // The variables are read within this call and removed right after it, before the checks, so
    // that later tests in the same process do not see them.
    const UpdateServiceSettings settings = UpdateServiceSettings::fromEnvironment();
    qunsetenv("TARPEX_UPDATE_SERVER");
    qunsetenv("TARPEX_UPDATE_STAGING_FALLBACK");
    qunsetenv("TARPEX_UPDATE_CA_FILE");
    // The flag selects between two pairs of addresses: false takes its base from the server
    // variable, true takes its fallback from the staging variable. The fallback for false is not
    // set here, so only its https scheme is checked.
    EXPECT_EQ(settings.addresses(false).base, QStringLiteral("https://a.example"));
    EXPECT_EQ(settings.addresses(true).fallback, QStringLiteral("https://192.0.2.1"));
    EXPECT_TRUE(settings.addresses(false).fallback.startsWith(QStringLiteral("https://")));
    EXPECT_EQ(settings.extraCertificateAuthorities, QStringLiteral("/etc/test-ca.pem"));
    // Naming extra authorities must leave the verification of the peer switched on.
    EXPECT_EQ(settings.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
}

}  // namespace
