// One synchronous request and its reply over a dongle's 2048-byte Wi-Fi HID interface, as the
// update tool talks to a dongle without the service library. Every frame read is checked by the
// Wi-Fi frame module before anything in it is used.
#pragma once

#include <cstdint>
#include <functional>

#include "hid/hid.h"
#include "wifi/wifi_frame.h"

enum class WifiExchangeEnd {
    Answered,     // the evaluator took a reply
    WriteFailed,  // the request did not go out whole; nothing was read
    PortFailed,   // a read failed
    NoAnswer,     // the evaluator took no reply within one second
};

// Judges a reply of the request's family and function: true when it answers the request (the
// exchange ends), false to go on waiting (an answer to another request).
using WifiReplyEvaluator = std::function<bool(const tZd_WifiFrame_Reply& reply)>;

// Writes the ZD_WIFI_FRAME_SIZE bytes of `request`, then reads frames for at most one second of
// the machine's clock. Frames that are no whole reply, and replies of another family or function
// than the request's, are passed over.
WifiExchangeEnd kestroWifiExchange(hid_device* device, const uint8_t* request,
                                   const WifiReplyEvaluator& evaluate);
