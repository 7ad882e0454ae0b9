// The Wi-Fi dongle handler through the real service library against the dongle firmware
// stand-in: first contact, connection, feature gates, settings push and the settings lock.
#include <gtest/gtest.h>

#include <QFile>

#include "core/wifi_feature_gates.h"
#include "wifi_handler_fixture.h"

namespace kestro::test {
namespace {

using dongle::AccessPoint;
using dongle::ReplyRule;

// Copies the characters without a terminating zero, so "1secret" becomes seven bytes, the form in
// which the setup's general data holds an item.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Needs at least one recorded signal, because last() on an empty spy is undefined; callers check
// the count first. The settings are the signal's first argument, unpacked from its QVariant.
WifiKestro_ZiveSetting lastSettings(QSignalSpy& spy) {
    return spy.last().at(0).value<WifiKestro_ZiveSetting>();
}

// ---- First contact and connection ----

TEST_F(WifiHandlerTest, FirstContactLearnsTheDongleAndTellsItsSettingsAndConnection) {
    // A fatal assertion inside a helper ends only the helper. The wrapper ends the test as well,
    // which matters because wifi() dereferences dongle_, and that is empty until the dongle is
    // plugged in.
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    ASSERT_NO_FATAL_FAILURE(startHandler());

    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    EXPECT_EQ(contactSpy_->count(), 1);
    EXPECT_EQ(connectResultSpy_->count(), 1);
    EXPECT_TRUE(connectResultSpy_->first().at(0).toBool());
    ASSERT_GE(settingsSpy_->count(), 1);
    // The password stands fourth here but third in the braces handed to setWifiApDefaultInfo
    // further down, so values cannot be copied from one to the other by position.
    const WifiKestro_ZiveSetting expected{"192.168.43.1", "MeetingRoom", "", "correct horse", 3};
    EXPECT_EQ(lastSettings(*settingsSpy_), expected);
    // Version and address are polled for, since the connect result alone does not promise that
    // they have arrived too.
    EXPECT_TRUE(waitWithEvents([&] {
        return handler_->getKestroZiveFwVersion() == "2.1.0.9" &&
               handler_->getKestroZiveWifiMacAddress() == "00:1a:2b:3c:4d:fe";
    }));
    EXPECT_EQ(handler_->getCurrentWifiConnectState(), CWifiKestroHandler::kConnected);
    // The dongle's debug output is switched off, and no connection was asked for.
    EXPECT_EQ(wifi().requestCount(kWifiControlFamily, kJoinFunction), 0u);
    EXPECT_TRUE(
        waitWithEvents([&] { return wifi().requestCount(kCustomFamily, kDebugOffFunction) == 1; }));
}

TEST_F(WifiHandlerTest, ADongleThatIsNotConnectedIsAskedToConnect) {
    dongle::DongleSetup setup = defaultSetup();
    // With no link at power-on, the connected state checked at the end can come only from a join
    // that the handler asked for.
    setup.wifi.joinAtPowerOn = false;
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup));
    ASSERT_NO_FATAL_FAILURE(startHandler());

    ASSERT_TRUE(waitForSignals(*contactSpy_));
    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    EXPECT_TRUE(connectResultSpy_->last().at(0).toBool());
    EXPECT_GE(wifi().requestCount(kWifiControlFamily, kJoinFunction), 1u);
    EXPECT_EQ(wifi().connectionState(), dongle::kConnected);
}

TEST_F(WifiHandlerTest, ASilentDongleIsAskedForItsStateAgainAndAgainAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    // Has to stand between the two calls: the firmware object exists only after plugging, and once
    // the handler has started its first request might already be answered.
    wifi().setSilent(true);
    ASSERT_NO_FATAL_FAILURE(startHandler());

    // Asked at construction, then every 2 s of machine time.
    ASSERT_TRUE(waitWithEvents(
        [&] { return wifi().requestCount(kWifiControlFamily, kGetConnectionStateFunction) >= 4; }));
    // Checked only after the fourth request, which is the one at construction plus three repeats,
    // or about 6 s of machine time. That gives a wrong contact or a further query time to show up.
    EXPECT_EQ(contactSpy_->count(), 0);
    EXPECT_EQ(wifi().requestCount(kSystemFamily, kGetModuleNameFunction), 0u);
    EXPECT_EQ(settingsSpy_->count(), 0);
}

// ---- Feature gates ----

struct GateCase {
    const char* module;
    // Four numbers with the major one first: {2, 1, 0, 9} stands for 2.1.0.9.
    FirmwareVersionBytes version;
    bool generalData;
    bool security8021x;
    bool newLedControl;
};

class FeatureGateTest : public testing::TestWithParam<GateCase> {};

// Calls the gate functions directly with a module name and a version, so it needs neither a dongle
// nor a handler. GatesFollowWhatAFirstGenerationDongleReports covers the way through the handler.
TEST_P(FeatureGateTest, FollowModuleAndFirmware) {
    const GateCase& gate = GetParam();
    const QString module = QString::fromLatin1(gate.module);
    EXPECT_EQ(supportsGeneralData(module, gate.version), gate.generalData);
    EXPECT_EQ(supportsWifiSecurity8021x(module, gate.version), gate.security8021x);
    EXPECT_EQ(supportsNewLedControl(module, gate.version), gate.newLedControl);
    // Modes 0 to 4 are accepted for every row of the table, even for the empty module name.
    for (unsigned mode = 0; mode < 5; ++mode) {
        EXPECT_TRUE(supportsSecurityMode(module, gate.version, mode));
    }
    for (unsigned mode = 5; mode < 8; ++mode) {
        EXPECT_EQ(supportsSecurityMode(module, gate.version, mode), gate.security8021x);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modules, FeatureGateTest,
    testing::Values(GateCase{"VX10", {2, 0, 0, 8}, false, false, true},
                    GateCase{"VX10", {2, 1, 0, 9}, true, true, true},
                    GateCase{"VX15", {2, 0, 0, 3}, false, false, false},
                    GateCase{"VX20", {0, 0, 0, 0}, true, true, true},
                    GateCase{"VX25", {1, 0, 0, 0}, true, true, true},
                    GateCase{"vx20", {2, 1, 0, 9}, false, false, false},  // case counts
                    GateCase{"", {2, 1, 0, 9}, false, false, false}));

TEST_F(WifiHandlerTest, GatesFollowWhatAFirstGenerationDongleReports) {
    dongle::DongleSetup setup = defaultSetup();
    setup.wifi.version = {2, 0, 0, 8};
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup, machine::Shape::KestroEmeaVx10));
    ASSERT_NO_FATAL_FAILURE(startHandler());

    // The gates depend on module and version, so the version is waited for first. Checked earlier,
    // a closed gate could merely mean that nothing has been learned yet.
    ASSERT_TRUE(waitWithEvents([&] { return handler_->getKestroZiveFwVersion() == "2.0.0.8"; }));
    EXPECT_TRUE(waitForSignals(*settingsSpy_));
    EXPECT_FALSE(handler_->isSupportGeneralDataCMD());
    EXPECT_FALSE(handler_->isSupportWifiSecurity802_1x());
    // Modes 4 and 6 lie on either side of the 802.1X limit, so a gate that refused or accepted
    // everything would fail one of the two checks.
    EXPECT_TRUE(handler_->checkIsSupportSecurityMode(4));
    EXPECT_FALSE(handler_->checkIsSupportSecurityMode(6));
}

// ---- Settings push ----

TEST_F(WifiHandlerTest, PushedSettingsReachTheDongleWithTheirSsidEncoded) {
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    ASSERT_NO_FATAL_FAILURE(startHandler());
    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    // Drops the result of first contact; the wait and last() below then see only what the push
    // brought about.
    connectResultSpy_->clear();

    handler_->setWifiApDefaultInfo(
        {"192.168.43.7", QString::fromUtf8("\u65e5z"), "new secret", "", 3, 0});

    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    EXPECT_TRUE(connectResultSpy_->last().at(0).toBool());
    const auto stored = wifi().accessPoint();
    ASSERT_TRUE(stored.has_value());
    // The two characters are the UTF-8 bytes E6 97 A5 and 7A, stored as hex text after "0x". The
    // comparison is exact in case: the bytes of the non-ASCII character are in upper case, the one
    // for "z" in lower case. A plain ASCII name such as "Corp" in the next test is stored
    // unchanged.
    EXPECT_EQ(stored->ssid, "0xE697A57a");
    EXPECT_EQ(stored->password, "new secret");
    // The outer parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(stored->receiver, (dongle::Ipv4Address{192, 168, 43, 7}));
    EXPECT_EQ(stored->securityMode, 3);
}

TEST_F(WifiHandlerTest, An8021xPushCarriesMode2) {
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    ASSERT_NO_FATAL_FAILURE(startHandler());
    ASSERT_TRUE(waitForSignals(*connectResultSpy_));

    // The values are address, SSID, password, user name and security mode, then a last 0. Security
    // mode 6 has to reach the dongle as 802.1X mode 2, along with the user name.
    handler_->setWifiApDefaultInfo({"192.168.43.1", "Corp", "pw", "alice", 6, 0});

    // Waits for the stored SSID, which only this push can turn from "MeetingRoom" into "Corp". The
    // connect result of first contact is still in the spy and would prove nothing.
    ASSERT_TRUE(waitWithEvents([&] {
        const auto stored = wifi().accessPoint();
        return stored && stored->ssid == "Corp";
    }));
    EXPECT_EQ(wifi().accessPoint()->mode8021x, 2);
    EXPECT_EQ(wifi().accessPoint()->userName, "alice");
}

TEST_F(WifiHandlerTest, TheSameSettingsWhileConnectedAreToldAgainWithoutARequest) {
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    ASSERT_NO_FATAL_FAILURE(startHandler());
    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    // Taken as a baseline, so that the later comparison shows what this push added, whatever first
    // contact has sent.
    const size_t pushes = wifi().requestCount(kWifiControlFamily, kSetDefaultAccessPointFunction);
    settingsSpy_->clear();
    connectResultSpy_->clear();

    // Exactly the values the dongle already holds. The handler has to answer with its signals, one
    // for the settings and a positive connect result, without sending either the access point or
    // the address.
    handler_->setWifiApDefaultInfo({"192.168.43.1", "MeetingRoom", "correct horse", "", 3, 0});

    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    EXPECT_TRUE(connectResultSpy_->last().at(0).toBool());
    EXPECT_EQ(settingsSpy_->count(), 1);
    EXPECT_EQ(wifi().requestCount(kWifiControlFamily, kSetDefaultAccessPointFunction), pushes);
    EXPECT_EQ(wifi().requestCount(kWifiControlFamily, kSetReceiverAddressFunction), 0u);
}

TEST_F(WifiHandlerTest, ANewAddressAloneSendsOnlyTheAddress) {
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    ASSERT_NO_FATAL_FAILURE(startHandler());
    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    const size_t pushes = wifi().requestCount(kWifiControlFamily, kSetDefaultAccessPointFunction);

    // Only the last number of the address differs from the held settings, .9 instead of .1, so the
    // network itself need not be sent again and the link stays up.
    handler_->setWifiApDefaultInfo({"192.168.43.9", "MeetingRoom", "correct horse", "", 3, 0});

    ASSERT_TRUE(waitWithEvents(
        [&] { return wifi().requestCount(kWifiControlFamily, kSetReceiverAddressFunction) >= 1; }));
    // The request count tells only that the address arrived, so the value the dongle keeps is
    // waited for separately.
    EXPECT_TRUE(waitWithEvents([&] {
        return wifi().receiverAddress() == dongle::Ipv4Address{192, 168, 43, 9};
    }));
    EXPECT_EQ(wifi().requestCount(kWifiControlFamily, kSetDefaultAccessPointFunction), pushes);
    EXPECT_EQ(handler_->getCurrentWifiConnectState(), CWifiKestroHandler::kConnected);
}

// A refused push leaves the dongle on its old network; no connection is asked for, so the old
// network is never reported as the outcome of the push.
TEST_F(WifiHandlerTest, ARefusedPushIsToldAsNotConnectedAndAsksForNoConnection) {
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    ASSERT_NO_FATAL_FAILURE(startHandler());
    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    connectResultSpy_->clear();
    const size_t joins = wifi().requestCount(kWifiControlFamily, kJoinFunction);
    // Scripted after first contact has finished, so that the refusal meets the push and leaves the
    // connection made before it undisturbed.
    wifi().script(kWifiControlFamily, kSetDefaultAccessPointFunction,
                  ReplyRule{.action = ReplyRule::Action::Refuse});

    handler_->setWifiApDefaultInfo({"192.168.43.1", "OtherNet", "other pw", "", 3, 0});

    ASSERT_TRUE(waitForSignals(*connectResultSpy_));
    EXPECT_FALSE(connectResultSpy_->first().at(0).toBool());
    // The dongle's settings are read again: the held ones are the dongle's once more.
    ASSERT_TRUE(waitWithEvents([&] {
        // The count is tested first because lastSettings must not be called on an empty spy. The
        // name "MeetingRoom" shows that the refused "OtherNet" is no longer the held one.
        return settingsSpy_->count() > 0 && lastSettings(*settingsSpy_).ssid == "MeetingRoom";
    }));
    EXPECT_EQ(wifi().requestCount(kWifiControlFamily, kJoinFunction), joins);
    // Runs after the settings have been read again, so it also covers results that came in during
    // that reading, not just the first one.
    for (const auto& result : *connectResultSpy_) {
        EXPECT_FALSE(result.at(0).toBool());
    }
}

// ---- Scan list ----

TEST_F(WifiHandlerTest, TheScanListComesStrongestFirstWithTheReceiversAhead) {
    dongle::DongleSetup setup = defaultSetup();
    // "RXB_1" is as weak as "A", at 40, yet has to come before "B" at 70: being a receiver's
    // network outranks strength. Strength then puts "B" ahead of "A".
    setup.wifi.scanList = {{40, 3, "A"}, {70, 0, "B"}, {40, 3, "RXB_1"}};
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup));
    ASSERT_NO_FATAL_FAILURE(startHandler());
    ASSERT_TRUE(waitForSignals(*contactSpy_));

    handler_->getReportScanWifiApSSIDList();

    ASSERT_TRUE(waitForSignals(*scanSpy_));
    const auto list = scanSpy_->first().at(0).value<QList<WifiKestro_SSID_Info>>();
    QStringList names;
    for (const auto& network : list) {
        names << network.ssid;
    }
    EXPECT_EQ(names, (QStringList{"RXB_1", "B", "A"}));
}

// ---- Settings lock ----

TEST_F(WifiHandlerTest, ALockInTheDatabaseMovesIntoTheDongle) {
    ASSERT_NO_FATAL_FAILURE(plugDongle());
    // Written after plugging, which provides the volume, and before the handler starts, because
    // starting it opens the settings store.
    writeSettingsDatabase(true, "P4ss word");
    ASSERT_TRUE(settingsDatabaseExists());
    ASSERT_NO_FATAL_FAILURE(startHandler());

    ASSERT_TRUE(waitWithEvents(
        [&] { return wifi().requestCount(kSystemFamily, kSaveGeneralDataFunction) >= 1; }));
    // The item is a single text: "1" for a lock that is on, directly followed by the password. A
    // lock that is off is just "0".
    EXPECT_TRUE(waitWithEvents([&] { return protectionItem() == "1P4ss word"; }));
    EXPECT_TRUE(waitWithEvents([&] { return !settingsDatabaseExists(); }));
}

TEST_F(WifiHandlerTest, TheDonglesLockIsTakenOverAndNothingIsWritten) {
    dongle::DongleSetup setup = defaultSetup();
    // Put into the setup, so the dongle has the lock from the moment it is plugged in and no save
    // request is counted for it.
    setup.wifi.generalData[kProtectionItem] = bytesOf("1secret");
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup));
    ASSERT_NO_FATAL_FAILURE(startHandler());

    ASSERT_TRUE(waitWithEvents([&] { return setting_->getKestroZiveProtectionSwitch(); }));
    EXPECT_EQ(setting_->getKestroZiveProtectionPassword(), "secret");
    ASSERT_TRUE(waitForSignals(*settingsSpy_));
    EXPECT_EQ(wifi().requestCount(kSystemFamily, kSaveGeneralDataFunction), 0u);
    EXPECT_EQ(protectionItem(), "1secret");
    EXPECT_FALSE(settingsDatabaseExists());
}

// A lock reply of neither form, or an error, must not be taken for "off": without a database
// there is nothing to write, and the dongle keeps its lock.
struct InvalidReplyCase {
    const char* name;
    std::optional<std::string> item;  // none: the dongle does not know the item
    bool refuse;                      // the dongle answers the query with a failure
};

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InvalidLockReplyTest : public WifiHandlerTest,
                             public testing::WithParamInterface<InvalidReplyCase> {};

TEST_P(InvalidLockReplyTest, NeverClearsTheDonglesLock) {
    dongle::DongleSetup setup = defaultSetup();
    // When the case has no item, the entry is left out altogether, which differs from an entry
    // with empty text.
    if (GetParam().item) {
        setup.wifi.generalData[kProtectionItem] = bytesOf(*GetParam().item);
    }
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup));
    if (GetParam().refuse) {
        wifi().script(kSystemFamily, kGetGeneralDataFunction,
                      ReplyRule{.action = ReplyRule::Action::Refuse});
    }
    ASSERT_NO_FATAL_FAILURE(startHandler());

    // The two waits let first contact run on before the missing save is checked; a count of zero
    // right after the start would prove nothing.
    ASSERT_TRUE(waitForSignals(*settingsSpy_));
    ASSERT_TRUE(waitWithEvents([&] {
        return wifi().requestCount(kWifiControlFamily, kGetDefaultAccessPointFunction) >= 1;
    }));
    EXPECT_EQ(wifi().requestCount(kSystemFamily, kSaveGeneralDataFunction), 0u);
    // Compares two optionals. For "Unknown" both must be empty, so the handler may not have
    // created the item; for "Refused" the valid "1secret" must survive although the query failed.
    EXPECT_EQ(protectionItem(), GetParam().item);
}

// "LoneOne" has the switch without a password, and "OtherForm" begins with neither "0" nor "1".
// "Refused" holds a well-formed lock, so there the failed query alone makes the reply invalid.
INSTANTIATE_TEST_SUITE_P(Replies, InvalidLockReplyTest,
                         testing::Values(InvalidReplyCase{"LoneOne", "1", false},
                                         InvalidReplyCase{"OtherForm", "2secret", false},
                                         InvalidReplyCase{"Refused", "1secret", true},
                                         InvalidReplyCase{"Unknown", std::nullopt, false}),
                         [](const testing::TestParamInfo<InvalidReplyCase>& info) {
                             // Becomes part of the test's name, so each has to be unique and made
                             // of letters, digits or underscores.
                             return info.param.name;
                         });

TEST_F(WifiHandlerTest, TheUnlockChordBeforeTheSettingsArriveClearsTheLockEverywhere) {
    dongle::DongleSetup setup = defaultSetup();
    setup.wifi.generalData[kProtectionItem] = bytesOf("1secret");
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup));
    // The database and the dongle both hold a lock, with different passwords, so clearing has to
    // be seen on both sides.
    writeSettingsDatabase(true, "db pass");
    // The answers to the handler's requests for the settings (it makes two on first contact)
    // are held back until the chord has been handled, however the threads are scheduled.
    wifi().script(kWifiControlFamily, kGetDefaultAccessPointFunction,
                  ReplyRule{.action = ReplyRule::Action::Hold});
    ASSERT_NO_FATAL_FAILURE(startHandler());
    // The chord can reach the dongle's lock only once the general data gate is open, so that is
    // waited for before the chord.
    ASSERT_TRUE(waitWithEvents([&] { return handler_->isSupportGeneralDataCMD(); }));
    ASSERT_TRUE(wifi().waitForRequests(kWifiControlFamily, kGetDefaultAccessPointFunction, 1,
                                       std::chrono::seconds(10)));
    // Confirms the order under test: a settings request has reached the dongle, but no settings
    // have come back yet.
    ASSERT_EQ(settingsSpy_->count(), 0);

    handler_->setUnLockWifiSettingProtrction();
    // Released only after the chord has been handled. The answers then arrive with the lock
    // already cleared, and neither the dongle's "1secret" nor the database's password may bring it
    // back.
    wifi().releaseHeldAnswers();

    ASSERT_TRUE(waitWithEvents(
        [&] { return wifi().requestCount(kSystemFamily, kSaveGeneralDataFunction) >= 1; }));
    EXPECT_TRUE(waitWithEvents([&] { return protectionItem() == "0"; }));
    EXPECT_TRUE(waitWithEvents([&] { return !settingsDatabaseExists(); }));
}

TEST_F(WifiHandlerTest, AFirstGenerationDongleWithoutGeneralDataKeepsTheLockInTheDatabase) {
    dongle::DongleSetup setup = defaultSetup();
    setup.wifi.version = {2, 0, 0, 8};
    ASSERT_NO_FATAL_FAILURE(plugDongle(setup, machine::Shape::KestroEmeaVx10));
    writeSettingsDatabase(true, "db pass");
    ASSERT_NO_FATAL_FAILURE(startHandler());

    ASSERT_TRUE(waitForSignals(*settingsSpy_));
    // With the general data gate closed, the database is the only place that can keep the lock, so
    // it stays open and its file stays on the volume.
    EXPECT_TRUE(setting_->isUsbDbOpen());
    EXPECT_TRUE(settingsDatabaseExists());
    EXPECT_TRUE(setting_->getKestroZiveProtectionSwitch());
    EXPECT_EQ(wifi().requestCount(kSystemFamily, kSaveGeneralDataFunction), 0u);
}

}  // namespace
}  // namespace kestro::test
