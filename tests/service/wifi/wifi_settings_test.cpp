// Wi-Fi settings requests through the engine and the dongle firmware stand-in.
#include <cstring>
#include <string>

#include "wifi_engine_fixture.h"

namespace kestro::test {
namespace {

namespace kd = kestro::dongle;

// The struct gets pointers into the caller's strings and no copies, so the three strings must
// outlive it and must not be changed while it is in use. This is also why they are taken by
// non-const reference. Lengths leave out the closing zero.
tZd_KestroWifi_WifiApInfoTag apInfo(std::string& ssid, std::string& pwd, std::string& user) {
    tZd_KestroWifi_WifiApInfoTag info{};
    const uint8_t address[4] = {192, 168, 43, 1};
    std::memcpy(info.ipAddr, address, 4);
    info.securityMode = 6;
    info.mode8021x = 1;
    info.pSsid = ssid.data();
    info.ssidLen = static_cast<uint32_t>(ssid.size());
    // An empty password becomes a null pointer with length 0, a pair the engine accepts. A null
    // pointer with a length above 0 is refused, as the row PasswordLengthWithoutPassword shows.
    info.pPwd = pwd.empty() ? nullptr : pwd.data();
    info.pwdLen = static_cast<uint32_t>(pwd.size());
    info.pName = user.empty() ? nullptr : user.data();
    info.nameLen = static_cast<uint32_t>(user.size());
    return info;
}

using WifiSettingsTest = WifiEngineTest;

// The ids found on the interface, 0x05DD and 0xE013, are those the model test expects for the EMEA
// Vx20 dongle, so the volume and the link lead to the same device.
TEST_F(WifiSettingsTest, DongleBehindTheVolumeIsIdentifiedAndItsLinkOpens) {
    ASSERT_TRUE(start());
    EXPECT_EQ(zd_Kestro_Wifi_GetkestroDeviceModel(), ZD_KESTRO_MODEL_EMEA);
    EXPECT_EQ(zd_Kestro_Wifi_IsKestroWifiDevice(), 1);
    EXPECT_EQ(zd_Kestro_Wifi_IsUsbDeviceType(), 1);
    // An ASSERT, because building a wstring from a null pointer on the next line would be
    // undefined.
    ASSERT_NE(zd_Kestro_Wifi_GetDiskSerialNumberWideChar(), nullptr);
    EXPECT_EQ(std::wstring(zd_Kestro_Wifi_GetDiskSerialNumberWideChar()), L"WIFI0001");
    tZd_KestroWifi_FoundInterfaceTag found{};
    EXPECT_EQ(zd_Kestro_Wifi_WaitForFoundInterface(0, &found), 1);
    EXPECT_EQ(found.vendorId, 0x05DD);
    EXPECT_EQ(found.productId, 0xE013);
    // The link opened with an unknown state, then the dongle's answer came.
    const auto codes = codes_.all();
    // front() on an empty vector is undefined, so the test has to end here if no code came. Later
    // codes are left unchecked, as their number depends on timing.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);
}

TEST_F(WifiSettingsTest, AccessPointSettingsAreStoredAndReadBack) {
    ASSERT_TRUE(start());
    std::string ssid = "Board Room", pwd = "p4ssw0rd!", user = "alice";
    tZd_KestroWifi_WifiApInfoTag info = apInfo(ssid, pwd, user);
    ASSERT_EQ(zd_Kestro_Wifi_SetWifiApDefaultInfo(&info), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_AP_DEFAULT_INFO));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiApDefaultInfo(), ZD_KESTRO_WIFI_RESULT_DONE);
    ASSERT_TRUE(wifi().accessPoint().has_value());
    EXPECT_EQ(wifi().accessPoint()->ssid, "Board Room");
    EXPECT_EQ(wifi().accessPoint()->password, "p4ssw0rd!");
    EXPECT_EQ(wifi().accessPoint()->userName, "alice");

    ASSERT_EQ(zd_Kestro_Wifi_GetWifiApDefaultInfo(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_AP_DEFAULT_INFO));
    // Must start zeroed: the Response function frees what the struct already points to, and stray
    // pointers would be freed with it.
    tZd_KestroWifi_WifiApInfoTag readBack{};
    zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo(&readBack);
    ASSERT_NE(readBack.pSsid, nullptr);
    EXPECT_STREQ(readBack.pSsid, "Board Room");
    // "Board Room" has 10 characters. The length leaves out the closing zero, although the copy
    // has one, as the string comparison above needs it.
    EXPECT_EQ(readBack.ssidLen, 10u);
    ASSERT_NE(readBack.pPwd, nullptr);
    EXPECT_STREQ(readBack.pPwd, "p4ssw0rd!");
    EXPECT_STREQ(readBack.pName, "alice");
    EXPECT_EQ(readBack.ipAddr[0], 192);
    EXPECT_EQ(readBack.securityMode, 6);
    EXPECT_EQ(readBack.mode8021x, 1);
    // A second read frees the first copies (the sanitizer build sees a leak otherwise).
    zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo(&readBack);
    // Frees the strings and also clears pointers and lengths, so the struct can be filled again
    // afterwards.
    zd_Kestro_Wifi_FreeWifiApDefaultInfoData(&readBack);
    EXPECT_EQ(readBack.pSsid, nullptr);
    EXPECT_EQ(readBack.pPwd, nullptr);
    EXPECT_EQ(readBack.pName, nullptr);
    EXPECT_EQ(readBack.ssidLen + readBack.pwdLen + readBack.nameLen, 0u);
}

// The password's length and its presence are separate members, so that a row can claim a length
// without giving a pointer.
struct RefusalCase {
    const char* name;
    uint8_t firstAddressByte;
    uint32_t ssidLen;
    uint32_t pwdLen;
    bool pwdGiven;
    uint32_t nameLen;
};

// WifiEngineTest is already a GoogleTest fixture. TestWithParam would bring in a second Test base,
// so just the parameter interface is added.
class ApRefusalTest : public WifiEngineTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each row breaks one rule and keeps the other values acceptable, so a refusal can be put down to
// that rule. Both setters have to refuse it in the same way.
TEST_P(ApRefusalTest, RefusedSettingsFailAtOnceWithTheirCode) {
    ASSERT_TRUE(start());
    const RefusalCase& c = GetParam();
    // Serves as SSID, password and user name at once. At 800 bytes it is longer than the largest
    // length in the rows, 300, so a check that read the text would stay inside the buffer.
    std::string text(800, 's');
    tZd_KestroWifi_WifiApInfoTag info{};
    info.ipAddr[0] = c.firstAddressByte;
    info.pSsid = c.ssidLen > 0 ? text.data() : nullptr;
    info.ssidLen = c.ssidLen;
    info.pPwd = c.pwdGiven ? text.data() : nullptr;
    info.pwdLen = c.pwdLen;
    info.pName = text.data();
    info.nameLen = c.nameLen;
    for (auto set :
         {zd_Kestro_Wifi_SetWifiApDefaultInfo, zd_Kestro_Wifi_SetWifiApRuntimeConnectionInfo}) {
        EXPECT_EQ(set(&info), ZD_ERROR_BAD_PARAMETER);
    }
    // The code came on this thread before the entry returned.
    EXPECT_EQ(codes_.count(ZD_KESTRO_WIFI_RESPONSE_SET_AP_DEFAULT_INFO), 1u);
    // The count is read without a wait, and exactly one code per setter is expected, so a refusal
    // that was reported twice or late would fail here.
    EXPECT_EQ(codes_.count(ZD_KESTRO_WIFI_RESPONSE_SET_AP_RUNTIME_INFO), 1u);
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiApDefaultInfo(), ZD_KESTRO_WIFI_RESULT_FAILED);
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiApRuntimeConnectionInfo(),
              ZD_KESTRO_WIFI_RESULT_FAILED);
    EXPECT_EQ(wifi().requestCount(0x01, 0x05), 0u);
}

INSTANTIATE_TEST_SUITE_P(Settings, ApRefusalTest,
                         ::testing::Values(RefusalCase{"ZeroFirstAddressByte", 0, 4, 0, false, 0},
                                           RefusalCase{"NoSsid", 10, 0, 0, false, 0},
                                           RefusalCase{"PasswordLengthWithoutPassword", 10, 4, 8,
                                                       false, 0},
                                           RefusalCase{"SsidOf256Bytes", 10, 256, 0, false, 0},
                                           RefusalCase{"PasswordOf256Bytes", 10, 8, 256, true, 0},
                                           RefusalCase{"UserNameOf300Bytes", 10, 8, 8, true, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the row PasswordLengthWithoutPassword: apInfo() turns the empty strings into
// null pointers with length 0, and the dongle ends up with an empty password.
TEST_F(WifiSettingsTest, PasswordLengthZeroWithoutPasswordIsAccepted) {
    ASSERT_TRUE(start());
    std::string ssid = "Open", pwd, user;
    tZd_KestroWifi_WifiApInfoTag info = apInfo(ssid, pwd, user);
    ASSERT_EQ(zd_Kestro_Wifi_SetWifiApRuntimeConnectionInfo(&info), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_AP_RUNTIME_INFO));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiApRuntimeConnectionInfo(), ZD_KESTRO_WIFI_RESULT_DONE);
    ASSERT_TRUE(wifi().runtimeAccessPoint().has_value());
    EXPECT_EQ(wifi().runtimeAccessPoint()->password, "");
}

// Four requests are under way before the first wait, and the waits run in another order than the
// requests. This works because codes_ keeps the codes that have already come.
TEST_F(WifiSettingsTest, ScanListCurrentSsidAndAddressesAreAnswered) {
    ASSERT_TRUE(start());
    ASSERT_EQ(zd_Kestro_Wifi_ReportScanWifiApSSIDList(), 0);
    ASSERT_EQ(zd_Kestro_Wifi_GetWifiApCurrentConnectionSSID(), 0);
    ASSERT_EQ(zd_Kestro_Wifi_GetKestroWifiIPAddress(), 0);
    const uint8_t receiver[4] = {192, 168, 43, 7};
    ASSERT_EQ(zd_Kestro_Wifi_SetDefaultTargetDeviceIP(receiver), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_TARGET_DEVICE_IP));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SCAN_LIST));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_CURRENT_SSID));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_IP_ADDRESS));

    tZd_KestroWifi_ScanWifiApSSIDListTag list{};
    zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList(&list);
    // Two records back to back, 22 bytes in all. The third byte of each is the length of the name,
    // 11 for "MeetingRoom" and 5 for "Lobby", and the name follows without a closing zero, so a
    // reader has to step by length.
    const std::vector<uint8_t> expected = {80,  3,   11,  'M', 'e', 'e', 't', 'i', 'n', 'g', 'R',
                                           'o', 'o', 'm', 40,  0,   5,   'L', 'o', 'b', 'b', 'y'};
    EXPECT_EQ(std::vector<uint8_t>(list.pBuf, list.pBuf + list.bufLen), expected);
    zd_Kestro_Wifi_FreeScanWifiAPSSIDList(&list);

    tZd_KestroWifi_WifiApSSIDInfoTag current{};
    zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID(&current);
    ASSERT_NE(current.pSsid, nullptr);
    EXPECT_STREQ(current.pSsid, "MeetingRoom");
    zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID(&current);

    uint8_t own[4] = {};
    zd_Kestro_Wifi_ResponseGetKestroWifiIPAddress(own);
    EXPECT_EQ(own[3], 100);
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetDefaultTargetDeviceIP(), ZD_KESTRO_WIFI_RESULT_DONE);
    EXPECT_EQ(wifi().receiverAddress(), (kd::Ipv4Address{192, 168, 43, 7}));
}

TEST_F(WifiSettingsTest, DisconnectAndConnectFollowTheDongle) {
    ASSERT_TRUE(start());
    ASSERT_EQ(zd_Kestro_Wifi_SetWifiDisconnection(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_DISCONNECTION));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiDisconnection(), ZD_KESTRO_WIFI_RESULT_DONE);
    // The reply DONE and the change of state arrive separately. Waiting for the disconnected state
    // here keeps the last check from passing on the connected state that was there before.
    EXPECT_TRUE(waitForConnectionState(ZD_KESTRO_WIFI_DISCONNECTED));
    ASSERT_EQ(zd_Kestro_Wifi_SetWifiConnection(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_CONNECTION));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiConnection(), ZD_KESTRO_WIFI_RESULT_DONE);
    EXPECT_TRUE(waitForConnectionState(ZD_KESTRO_WIFI_CONNECTED));
}

// The rules are set before the requests go out. The requests still return 0, since sending works;
// the refusal shows in the results read after the codes.
TEST_F(WifiSettingsTest, FailureRepliesAreReportedAsFailures) {
    ASSERT_TRUE(start());
    wifi().script(0x01, 0x02, {.action = kd::ReplyRule::Action::Refuse});
    wifi().script(0x01, 0x0A, {.action = kd::ReplyRule::Action::Refuse});
    wifi().script(0x01, 0x09, {.action = kd::ReplyRule::Action::Refuse});
    ASSERT_EQ(zd_Kestro_Wifi_SetWifiConnection(), 0);
    const uint8_t receiver[4] = {192, 168, 43, 7};
    ASSERT_EQ(zd_Kestro_Wifi_SetDefaultTargetDeviceIP(receiver), 0);
    ASSERT_EQ(zd_Kestro_Wifi_ReportScanWifiApSSIDList(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_CONNECTION));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SET_TARGET_DEVICE_IP));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SCAN_LIST));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetWifiConnection(), ZD_KESTRO_WIFI_RESULT_FAILED);
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetDefaultTargetDeviceIP(), ZD_KESTRO_WIFI_RESULT_FAILED);
    tZd_KestroWifi_ScanWifiApSSIDListTag list{};
    zd_Kestro_Wifi_ResponseReportScanWifiAPSSIDList(&list);
    // A refused scan leaves no buffer behind, so there is nothing to free.
    EXPECT_EQ(list.pBuf, nullptr);
    EXPECT_EQ(list.bufLen, 0u);
}

TEST_F(WifiSettingsTest, AccessPointAnswerOfTheWrongLengthLeavesNoHalfRecord) {
    ASSERT_TRUE(start());
    wifi().script(0x01, 0x06, {.action = kd::ReplyRule::Action::Malformed, .times = 1});
    ASSERT_EQ(zd_Kestro_Wifi_GetWifiApDefaultInfo(), 0);
    // The code comes for a malformed answer too. It tells that an answer was handled, not that it
    // was usable, so callers have to look at the data.
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_AP_DEFAULT_INFO));
    tZd_KestroWifi_WifiApInfoTag readBack{};
    zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo(&readBack);
    EXPECT_EQ(readBack.pSsid, nullptr);
    EXPECT_EQ(readBack.pPwd, nullptr);
    EXPECT_EQ(readBack.ipAddr[0], 0);

    // The next, well-formed answer fills it again.
    ASSERT_EQ(zd_Kestro_Wifi_GetWifiApDefaultInfo(), 0);
    // The count covers all codes since the start. Waiting for one would return at once on the code
    // of the malformed answer.
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_AP_DEFAULT_INFO, 2));
    zd_Kestro_Wifi_ResponseGetWifiApDefaultInfo(&readBack);
    ASSERT_NE(readBack.pSsid, nullptr);
    EXPECT_STREQ(readBack.pSsid, "MeetingRoom");
    zd_Kestro_Wifi_FreeWifiApDefaultInfoData(&readBack);
}

TEST_F(WifiSettingsTest, OversizeFramesAreDroppedWithoutAnAnswer) {
    ASSERT_TRUE(start());
    wifi().script(0x01, 0x08, {.action = kd::ReplyRule::Action::Oversize, .times = 1});
    ASSERT_EQ(zd_Kestro_Wifi_GetWifiApCurrentConnectionSSID(), 0);
    // No code will come for this answer, so the test waits on the dongle's side instead. The
    // request has then arrived, and the single oversize reply belongs to it and not to the second
    // request.
    ASSERT_TRUE(wifi().waitForRequests(0x01, 0x08, 1, std::chrono::seconds(5)));
    // The dropped answer gives no code; the next request's answer is the first one.
    ASSERT_EQ(zd_Kestro_Wifi_GetWifiApCurrentConnectionSSID(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_CURRENT_SSID));
    EXPECT_EQ(wifi().requestCount(0x01, 0x08), 2u);
    // Two requests but one code: the oversize frame was dropped before it could be reported.
    EXPECT_EQ(codes_.count(ZD_KESTRO_WIFI_RESPONSE_GET_CURRENT_SSID), 1u);
    tZd_KestroWifi_WifiApSSIDInfoTag current{};
    zd_Kestro_Wifi_ResponseGetWifiApCurrentConnectionSSID(&current);
    EXPECT_STREQ(current.pSsid, "MeetingRoom");
    zd_Kestro_Wifi_FreeWifiApCurrentConnectionSSID(&current);
}

}  // namespace
}  // namespace kestro::test
