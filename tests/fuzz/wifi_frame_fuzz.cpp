// Wi-Fi frames from the dongle: whatever passes zd_WifiFrame_Accept goes through every decoder,
// with the payload copied to a buffer that ends where its length says, so a decoder that reads
// past the payload is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wifi/wifi_frame.h"

// Input that zd_WifiFrame_Accept refuses ends the run early. An accepted reply goes to the
// decoders whatever its family and function, so each one also meets replies meant for another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tZd_WifiFrame_Reply reply{};
    if (data == nullptr || !zd_WifiFrame_Accept(data, size, &reply)) {
        return 0;
    }
    // The accepted payload points into the input, where further bytes may follow it. The copy
    // leaves those out, and shrink_to_fit asks for spare capacity to go as well. The vector must
    // outlive the decoders, since reply.payload points into it from here on.
    std::vector<uint8_t> payload(reply.payload, reply.payload + reply.length);
    payload.shrink_to_fit();
    reply.payload = payload.data();

    zd_WifiFrame_ResponseCodeOf(reply.family, reply.function);
    zd_WifiFrame_DecodeConnectionState(&reply);
    zd_WifiFrame_DecodeResultSucceeded(&reply);
    zd_WifiFrame_IsNetworkNotice(&reply);
    uint8_t address[4];
    zd_WifiFrame_DecodeIpAddress(&reply, address);
    tZd_WifiFrame_ApInfoReply ap{};
    zd_WifiFrame_DecodeApInfo(&reply, &ap);
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    if (zd_WifiFrame_DecodeResultBytes(&reply, &bytes, &count)) {
        // The entries are walked only in a list that passed the check. The offset carries the
        // position from one call to the next, so a walk that did not advance would show as a hang.
        if (zd_WifiFrame_ScanListIsWellFormed(bytes, count)) {
            uint32_t offset = 0;
            tZd_WifiFrame_ScanEntry entry{};
            while (zd_WifiFrame_NextScanEntry(bytes, count, &offset, &entry)) {
            }
        }
    }
    uint8_t version[4];
    zd_WifiFrame_DecodeSystemVersion(&reply, version);
    uint8_t mac[6];
    zd_WifiFrame_DecodeWifiMac(&reply, mac);
    uint32_t errCode = 0;
    zd_WifiFrame_DecodeSaveGeneralDataError(&reply, &errCode);
    tZd_WifiFrame_GeneralDataReply general{};
    zd_WifiFrame_DecodeGeneralData(&reply, &general);
    tZd_WifiFrame_TcpReply tcp{};
    zd_WifiFrame_DecodeTcpOpen(&reply, &tcp);
    zd_WifiFrame_DecodeTcpClose(&reply, &tcp);
    uint32_t clientPort = 0;
    uint32_t serverPort = 0;
    const uint8_t* received = nullptr;
    uint32_t n = 0;
    zd_WifiFrame_DecodeTcpReceived(&reply, &clientPort, &serverPort, &received, &n);
    zd_WifiFrame_DecodeTcpRemoteClosed(&reply, &clientPort, &serverPort);
    return 0;
}
