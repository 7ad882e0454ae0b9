/*
 * Builds the simulated machine, its firmware and the host's Wi-Fi connection in the order they
 * depend on each other, and gives tests a simple way to ask and be answered. start() must run
 * first, since the other methods use the objects it creates. Requests go out through ask(), which
 * takes the very next frame as the answer, so a frame left unread by a test would be mistaken for
 * it.
 */
#include "firmware_fixture.h"

namespace kestro::test {

void FirmwareFixture::start(machine::Shape shape, dongle::DongleSetup setup) {
    machine_.builder().timeFactor(kTimeFactor).add(shape, {});
    description_ = std::make_unique<machine::Machine>(machine_.builder().save());
    // The device just added is the last one in the list.
    device_ = machine_.builder().plugged().back();
    firmware_ = std::make_unique<dongle::DongleFirmware>(*description_, device_, std::move(setup));
    // A shape without Wi-Fi leaves wifi_ null, so wifi(), next() and ask() must not be used with
    // it.
    if (firmware_->wifi() != nullptr) {
        ASSERT_NO_FATAL_FAILURE(reconnectWifi());
    }
}

std::filesystem::path FirmwareFixture::socketOf(size_t hid) const {
    return description_->hidSocketPath(device_.hidIds.at(hid));
}

void FirmwareFixture::reconnectWifi() {
    // The Wi-Fi interface is the last one of the device.
    wifi_ = std::make_unique<HostConnection>(socketOf(device_.hidIds.size() - 1));
    ASSERT_TRUE(wifi_->connected());
    ASSERT_TRUE(firmware_->transport().wifi()->waitForHosts(1, std::chrono::seconds(5)));
}

DeviceFrame FirmwareFixture::next() {
    std::optional<std::vector<uint8_t>> report = wifi_->read();
    EXPECT_TRUE(report.has_value()) << "no Wi-Fi frame within 5 s";
    // When no report came, an empty one is decoded, so the test goes on with its failure already
    // recorded.
    return readDeviceFrame(report.value_or(std::vector<uint8_t>{}));
}

DeviceFrame FirmwareFixture::ask(uint8_t family, uint8_t function, const Bytes& payload) {
    EXPECT_TRUE(wifi_->write(wifiRequest(family, function, payload)));
    return next();
}

bool FirmwareFixture::nothingElseBefore() {
    const DeviceFrame frame = ask(0x10, 0x02);
    return frame.family == 0x10 && frame.function == 0x02;
}

dongle::AccessPoint meetingRoom() {
    return {.ssid = "MeetingRoom",
            .password = "secret",
            .receiver = {192, 168, 43, 1},
            .securityMode = 3};
}

}  // namespace kestro::test
