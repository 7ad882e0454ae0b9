/*
 * Sends one request to a HID device and waits for the reply that belongs to it. The caller's
 * evaluator has the last word on which reply ends the exchange.
 */
#include "wifi_exchange.h"

#include <array>

#include "core/program_time.h"

namespace {

constexpr int kReadTimeoutMs = 1000;
constexpr qint64 kExchangeLimitMs = 999;
constexpr size_t kFamilyOffset = 6;
constexpr size_t kFunctionOffset = 7;

}  // namespace

WifiExchangeEnd kestroWifiExchange(hid_device* device, const uint8_t* request,
                                   const WifiReplyEvaluator& evaluate) {
    if (hid_write(device, request, ZD_WIFI_FRAME_SIZE) < static_cast<int>(ZD_WIFI_FRAME_SIZE)) {
        return WifiExchangeEnd::WriteFailed;
    }
    const uint8_t family = request[kFamilyOffset];
    const uint8_t function = request[kFunctionOffset];
    std::array<uint8_t, ZD_WIFI_FRAME_SIZE> frame{};
    const ProgramStopwatch stopwatch;
    while (stopwatch.elapsedMs() <= kExchangeLimitMs) {
        const int read = hid_read_timeout(device, frame.data(), frame.size(), kReadTimeoutMs);
        if (read < 0) {
            return WifiExchangeEnd::PortFailed;
        }
        // A read that timed out yields 0 and reaches the frame check as an empty frame. The
        // evaluator stands last in the condition, so it sees only accepted replies of the
        // request's family and function.
        tZd_WifiFrame_Reply reply;
        if (zd_WifiFrame_Accept(frame.data(), static_cast<size_t>(read), &reply) &&
            reply.family == family && reply.function == function && evaluate(reply)) {
            return WifiExchangeEnd::Answered;
        }
    }
    return WifiExchangeEnd::NoAnswer;
}
