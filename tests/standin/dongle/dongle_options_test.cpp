// The command line of kestro-dongle.
#include <gtest/gtest.h>

#include "dongle_options.h"

namespace kd = kestro::dongle;

namespace {

// Holds the parser to one contract on every call: either options come back and error stays empty,
// or there are no options and error says why. A breach is only a non-fatal failure here, so
// callers still assert on the returned optional before they dereference it.
std::optional<kd::DongleOptions> parse(std::vector<std::string> arguments) {
    std::string error;
    std::optional<kd::DongleOptions> options = kd::parseDongleOptions(arguments, error);
    EXPECT_EQ(options.has_value(), error.empty()) << error;
    return options;
}

TEST(DongleOptionsTest, DemoDongleJoinedToTheMeetingRoomWithTheFileServerMapped) {
    const auto options =
        parse({"/m", "p1", "--network", "MeetingRoom", "--password", "secret", "--map",
               "8080=18080", "--map", "10.0.0.9:20121=20121", "--scan", "70:3:MeetingRoom"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->machineFolder, "/m");
    EXPECT_EQ(options->plugId, "p1");
    const kd::WifiSetup& wifi = options->setup.wifi;
    ASSERT_TRUE(wifi.accessPoint);
    EXPECT_EQ(*wifi.accessPoint, (kd::AccessPoint{.ssid = "MeetingRoom",
                                                  .password = "secret",
                                                  .receiver = {192, 168, 43, 1},
                                                  .securityMode = 3}));
    EXPECT_TRUE(wifi.joinAtPowerOn);
    ASSERT_EQ(options->setup.receivers.size(), 2u);
    EXPECT_EQ(options->setup.receivers[0].address, "192.168.43.1");
    EXPECT_EQ(options->setup.receivers[0].port, 8080);
    EXPECT_EQ(options->setup.receivers[0].loopbackPort, 18080);
    EXPECT_EQ(options->setup.receivers[1].address, "10.0.0.9");
    ASSERT_EQ(wifi.scanList.size(), 1u);
    // "70:3:MeetingRoom" splits at the colons: the strength comes first and the name last.
    EXPECT_EQ(wifi.scanList[0].strength, 70);
    EXPECT_EQ(wifi.scanList[0].ssid, "MeetingRoom");
}

TEST(DongleOptionsTest, IdentityAndGeneralData) {
    const auto options =
        parse({"/m", "p1", "--module", "VX10", "--version", "1.0.2.8", "--version-after-update",
               "1.0.2.9", "--general", "WIFI_PROTECTION=1pw", "--disconnected"});
    ASSERT_TRUE(options);
    const kd::WifiSetup& wifi = options->setup.wifi;
    EXPECT_EQ(wifi.moduleName, "VX10");
    EXPECT_EQ(wifi.version, (kd::FirmwareVersion{1, 0, 2, 8}));
    EXPECT_EQ(wifi.versionAfterUpdate, (kd::FirmwareVersion{1, 0, 2, 9}));
    // The argument is split at the equals sign into key and value. The value is kept as its three
    // plain bytes, with no terminator.
    EXPECT_EQ(wifi.generalData.at("WIFI_PROTECTION"), (std::vector<uint8_t>{'1', 'p', 'w'}));
    EXPECT_FALSE(wifi.joinAtPowerOn);
    EXPECT_FALSE(wifi.accessPoint);
}

class BadOptionsTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadOptionsTest, AreRefusedWithAMessage) {
    // Starts empty, so text found in it afterwards must have been written by the parser.
    std::string error;
    EXPECT_FALSE(kd::parseDongleOptions(GetParam(), error));
    EXPECT_FALSE(error.empty());
}

// Each line breaks one rule: no plug id, an option without its value, a receiver starting with 0,
// an address of three parts, a version part of 256 that does not fit a byte, a mapping without an
// equals sign, port 70000 above the limit of 65535, a scan entry with two fields instead of three,
// a security mode of 8, and an unknown option.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadOptionsTest,
    ::testing::Values(std::vector<std::string>{"/m"},
                      std::vector<std::string>{"/m", "p1", "--network"},
                      std::vector<std::string>{"/m", "p1", "--receiver", "0.1.2.3"},
                      std::vector<std::string>{"/m", "p1", "--receiver", "192.168.43"},
                      std::vector<std::string>{"/m", "p1", "--version", "1.0.2.256"},
                      std::vector<std::string>{"/m", "p1", "--map", "8080"},
                      std::vector<std::string>{"/m", "p1", "--map", "70000=1"},
                      std::vector<std::string>{"/m", "p1", "--scan", "70:MeetingRoom"},
                      std::vector<std::string>{"/m", "p1", "--security", "8"},
                      std::vector<std::string>{"/m", "p1", "--loud"}));

}  // namespace
