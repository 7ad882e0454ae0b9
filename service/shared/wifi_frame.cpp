/*
 * Turns requests into 2048-byte frames for the dongle and takes its replies apart, working only on
 * buffers the caller supplies. An encoder checks what it may refuse, calls begin directly or
 * through a helper that adds ports, a peer or a file block header, copies its payload and lets
 * finish store the length. For replies, zd_WifiFrame_Accept must run first: it fills the reply the
 * decoders take, and they rely on its bound on the length. Several decoders return pointers into
 * the received buffer, so that buffer must outlive their results.
 */
#include "wifi/wifi_frame.h"

#include <string.h>

namespace {

// The two directions use the same magic bytes in swapped order, so a request frame handed to
// zd_WifiFrame_Accept is dropped.
constexpr uint8_t kHostMagic0 = 0x69;
constexpr uint8_t kHostMagic1 = 0x96;
constexpr uint8_t kDeviceMagic0 = 0x96;
constexpr uint8_t kDeviceMagic1 = 0x69;
// Ports arrive as 32-bit values but travel in two bytes. The encoders test this limit first,
// because putShort would turn 65536 into 0.
constexpr uint32_t kPortMax = 65535;
constexpr uint32_t kResultSuccess = 0;
constexpr uint32_t kResultFailure = 1;
// Payload offsets are counted from byte 8 of the frame.
// Firmware chunk: packet index, file size, two zero bytes; package block: block number, file size.
constexpr uint32_t kFileBlockHeaderSize = 8;
// Update flags, firmware version and the three name lengths before the names.
constexpr uint32_t kPackageAnnouncementFixedSize = 9;
// The request's 25 fixed bytes with the result byte in front, so the fields sit one byte later
// than in the request.
constexpr uint32_t kApReplyFixedSize = 26;

// Writes the low 16 bits, high byte first: 1448 (0x05A8) becomes 05 A8. Higher bits are dropped,
// so the caller must limit the value beforehand.
void putShort(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

void putInt(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

uint32_t getShort(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) << 8 | in[1];
}

// The bytes are widened to unsigned 32 bits before the shift; shifting a plain int by 24 could run
// into its sign bit.
uint32_t getInt(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 |
           static_cast<uint32_t>(in[2]) << 8 | in[3];
}

// Clears the frame and writes the header without the length; returns the payload.
uint8_t* begin(uint8_t* frame, uint8_t family, uint8_t function) {
    // Clearing the whole frame keeps bytes of an earlier request in a reused buffer from being
    // sent again. It also means that source data must not lie inside `frame`, since it would be
    // wiped before it is copied.
    memset(frame, 0, ZD_WIFI_FRAME_SIZE);
    frame[0] = kHostMagic0;
    frame[1] = kHostMagic1;
    frame[6] = family;
    frame[7] = function;
    return frame + ZD_WIFI_FRAME_HEADER_SIZE;
}

// Fills bytes 2 to 5, the gap begin leaves between the magic and the family: a length of 1452 is
// stored as 00 00 05 AC. It checks nothing, so the caller must have kept the payload within the
// frame.
int finish(uint8_t* frame, uint32_t length) {
    putInt(frame + 2, length);
    return ZD_WIFI_FRAME_OK;
}

// The TCP frames of one connection start with its client and server port; returns what follows.
uint8_t* beginTcpConnection(uint8_t* frame, uint8_t function, uint32_t clientPort,
                            uint32_t serverPort) {
    // The ports are not checked here; both callers refuse large ones before they get this far.
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_TCP_CONTROL, function);
    putShort(payload, clientPort);
    putShort(payload + 2, serverPort);
    return payload + 4;
}

// The UDP frames start with the peer's address and port; returns what follows.
uint8_t* beginUdpPeer(uint8_t* frame, uint8_t function, const uint8_t ipAddr[4], uint32_t port) {
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_UDP_CONTROL, function);
    memcpy(payload, ipAddr, 4);
    putShort(payload + 4, port);
    return payload + 6;
}

// A block of a file sent to the dongle: an 8-byte header, then 1 to ZD_WIFI_FRAME_FW_CHUNK_MAX
// bytes of the file; only the file bytes count in the frame's length.
int encodeFileBlock(uint8_t* frame, uint8_t family, uint8_t function,
                    const uint8_t header[kFileBlockHeaderSize], const uint8_t* data, uint32_t n) {
    // At the upper limit the 8 header bytes and 2032 file bytes fill the 2040-byte payload
    // exactly, so the copies below stay inside the frame.
    if (n == 0 || n > ZD_WIFI_FRAME_FW_CHUNK_MAX || data == nullptr) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    uint8_t* payload = begin(frame, family, function);
    memcpy(payload, header, kFileBlockHeaderSize);
    memcpy(payload + kFileBlockHeaderSize, data, n);
    // For 100 file bytes the length field says 100, although 108 payload bytes are in use.
    return finish(frame, n);
}

// A length with a null pointer is refused; zero bytes need no pointer.
bool bytesGiven(const uint8_t* bytes, uint32_t count) {
    return count == 0 || bytes != nullptr;
}

// UINT32_MAX is a value no byte can hold, so an empty reply matches neither kResultSuccess nor
// kResultFailure and the callers need no separate test for it.
uint32_t resultOf(const tZd_WifiFrame_Reply* reply) {
    return reply->length >= 1 ? reply->payload[0] : UINT32_MAX;
}

}  // namespace

// Family and function are written as given, without a check that the pair is a request that takes
// no payload.
int zd_WifiFrame_EncodeEmpty(uint8_t* frame, uint8_t family, uint8_t function) {
    begin(frame, family, function);
    return finish(frame, 0);
}

int zd_WifiFrame_EncodeApInfo(uint8_t* frame, uint8_t function, const tZd_WifiFrame_ApBlock* ap) {
    if (function != ZD_WIFI_FUNC_SET_AP_DEFAULT_INFO &&
        function != ZD_WIFI_FUNC_SET_AP_RUNTIME_INFO) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    // The single limits are tested before the sum, so the sum is at most 765 when it is reached
    // and cannot wrap to a small number.
    if (ap->ssidLen > ZD_WIFI_FRAME_AP_STRING_MAX || ap->pwdLen > ZD_WIFI_FRAME_AP_STRING_MAX ||
        ap->nameLen > ZD_WIFI_FRAME_AP_STRING_MAX ||
        ap->ssidLen + ap->pwdLen + ap->nameLen > ZD_WIFI_FRAME_AP_STRINGS_MAX ||
        !bytesGiven(ap->ssid, ap->ssidLen) || !bytesGiven(ap->pwd, ap->pwdLen) ||
        !bytesGiven(ap->name, ap->nameLen)) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_WIFI_CONTROL, function);
    // The lengths take bytes 0 to 2, the address 3 to 6 and the two modes 7 and 8; bytes 9 to 24
    // keep the zeros from begin.
    payload[0] = static_cast<uint8_t>(ap->ssidLen);
    payload[1] = static_cast<uint8_t>(ap->pwdLen);
    payload[2] = static_cast<uint8_t>(ap->nameLen);
    memcpy(payload + 3, ap->ipAddr, 4);
    payload[7] = ap->securityMode;
    payload[8] = ap->mode8021x;
    // The strings follow back to back without terminators, so only the length bytes separate them.
    // Lengths of 4, 8 and 3 put them at payload offsets 25, 29 and 37 and give a frame length of
    // 40.
    uint8_t* strings = payload + ZD_WIFI_FRAME_AP_FIXED_SIZE;
    // An empty string may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (ap->ssidLen > 0) {
        memcpy(strings, ap->ssid, ap->ssidLen);
    }
    if (ap->pwdLen > 0) {
        memcpy(strings + ap->ssidLen, ap->pwd, ap->pwdLen);
    }
    if (ap->nameLen > 0) {
        memcpy(strings + ap->ssidLen + ap->pwdLen, ap->name, ap->nameLen);
    }
    return finish(frame, ZD_WIFI_FRAME_AP_FIXED_SIZE + ap->ssidLen + ap->pwdLen + ap->nameLen);
}

int zd_WifiFrame_EncodeTargetDeviceIp(uint8_t* frame, const uint8_t ipAddr[4]) {
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_WIFI_CONTROL, ZD_WIFI_FUNC_SET_TARGET_DEVICE_IP);
    memcpy(payload, ipAddr, 4);
    return finish(frame, 4);
}

int zd_WifiFrame_EncodeTcpOpen(uint8_t* frame, uint32_t serverPort, uint32_t isClient,
                               uint32_t openTimeoutMsecs) {
    if (serverPort > kPortMax) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_TCP_CONTROL, ZD_WIFI_FUNC_TCP_OPEN);
    putShort(payload, serverPort);
    payload[2] = isClient != 0 ? 1 : 0;
    // A longer time-out is cut, not refused: 70000 is sent as 4464.
    putShort(payload + 3, openTimeoutMsecs & 0xFFFF);
    return finish(frame, 5);
}

int zd_WifiFrame_EncodeTcpClose(uint8_t* frame, uint32_t clientPort, uint32_t serverPort) {
    if (clientPort > kPortMax || serverPort > kPortMax) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    beginTcpConnection(frame, ZD_WIFI_FUNC_TCP_CLOSE, clientPort, serverPort);
    return finish(frame, 4);
}

int zd_WifiFrame_EncodeTcpWrite(uint8_t* frame, uint32_t clientPort, uint32_t serverPort,
                                const uint8_t* data, uint32_t n) {
    // An empty write is refused too, so a frame built here carries at least one data byte.
    if (clientPort > kPortMax || serverPort > kPortMax || n == 0 ||
        n > ZD_WIFI_FRAME_TCP_CHUNK_MAX || data == nullptr) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    // The helper runs as an argument of memcpy, so the frame is cleared and the ports are in place
    // before the data is copied behind them.
    memcpy(beginTcpConnection(frame, ZD_WIFI_FUNC_TCP_WRITE, clientPort, serverPort), data, n);
    return finish(frame, 4 + n);
}

int zd_WifiFrame_EncodeUdpOpen(uint8_t* frame, const uint8_t ipAddr[4], uint32_t port,
                               uint32_t flag) {
    if (port > kPortMax) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    *beginUdpPeer(frame, ZD_WIFI_FUNC_UDP_OPEN, ipAddr, port) = flag != 0 ? 1 : 0;
    // Four address bytes, two port bytes and the flag.
    return finish(frame, 7);
}

int zd_WifiFrame_EncodeUdpAddress(uint8_t* frame, uint8_t function, const uint8_t ipAddr[4],
                                  uint32_t port) {
    // UDP open is not in this list because its layout has a flag byte after the port; it has its
    // own encoder.
    if (port > kPortMax ||
        (function != ZD_WIFI_FUNC_UDP_CLOSE && function != ZD_WIFI_FUNC_UDP_BROADCAST_OPEN &&
         function != ZD_WIFI_FUNC_UDP_BROADCAST_CLOSE)) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    beginUdpPeer(frame, function, ipAddr, port);
    return finish(frame, 6);
}

int zd_WifiFrame_EncodeUdpWrite(uint8_t* frame, uint8_t function, const uint8_t ipAddr[4],
                                uint32_t port, const uint8_t* data, uint32_t n) {
    // With the six peer bytes in front, 2034 data bytes fill the payload to its last byte.
    if (port > kPortMax || n == 0 || n > ZD_WIFI_FRAME_UDP_CHUNK_MAX || data == nullptr ||
        (function != ZD_WIFI_FUNC_UDP_WRITE && function != ZD_WIFI_FUNC_UDP_BROADCAST_WRITE)) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    memcpy(beginUdpPeer(frame, function, ipAddr, port), data, n);
    return finish(frame, 6 + n);
}

int zd_WifiFrame_EncodeSaveGeneralData(uint8_t* frame, const uint8_t* name, uint32_t nameLen,
                                       const uint8_t* data, uint32_t dataLen) {
    // The order of the tests matters: nameLen is known to be at most 255 before it is subtracted,
    // so the unsigned limit cannot wrap. A 10-byte name leaves room for 2040 - 3 - 10 = 2027 data
    // bytes.
    if (name == nullptr || nameLen == 0 || nameLen > 0xFF || !bytesGiven(data, dataLen) ||
        dataLen > ZD_WIFI_FRAME_PAYLOAD_MAX - 3 - nameLen) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_SYSTEM, ZD_WIFI_FUNC_SAVE_GENERAL_DATA);
    payload[0] = static_cast<uint8_t>(nameLen);
    putShort(payload + 1, dataLen);
    memcpy(payload + 3, name, nameLen);
    if (dataLen > 0) {
        memcpy(payload + 3 + nameLen, data, dataLen);
    }
    return finish(frame, 3 + nameLen + dataLen);
}

int zd_WifiFrame_EncodeGetGeneralData(uint8_t* frame, const uint8_t* name, uint32_t nameLen) {
    if (name == nullptr || nameLen == 0 || nameLen > 0xFF) {
        return ZD_WIFI_FRAME_REFUSED;
    }
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_SYSTEM, ZD_WIFI_FUNC_GET_GENERAL_DATA);
    // The request has no length byte for the name; the frame's length field alone gives its size.
    memcpy(payload, name, nameLen);
    return finish(frame, nameLen);
}

int zd_WifiFrame_EncodeDebugOff(uint8_t* frame) {
    begin(frame, ZD_WIFI_FAMILY_CUSTOM, ZD_WIFI_FUNC_DEBUG_OFF);
    return finish(frame, 1);  // the payload byte is 0
}

int zd_WifiFrame_EncodeFirmwareChunk(uint8_t* frame, uint16_t packetIndex, uint32_t fileSize,
                                     const uint8_t* data, uint32_t n) {
    // Cleared because the index and the file size fill only bytes 0 to 5; the last two must go out
    // as zero.
    uint8_t header[kFileBlockHeaderSize] = {};
    putShort(header, packetIndex);
    putInt(header + 2, fileSize);
    return encodeFileBlock(frame, ZD_WIFI_FAMILY_CUSTOM, ZD_WIFI_FUNC_UPDATE_FW, header, data, n);
}

int zd_WifiFrame_EncodePackageAnnouncement(uint8_t* frame, uint32_t updateFirmware,
                                           const uint8_t version[4], const uint8_t* const names[3],
                                           const uint32_t nameLengths[3]) {
    // All three names are checked before the frame is touched. The limit of 255 keeps the payload
    // at 9 + 765 = 774 bytes or less, so the total needs no test.
    for (int index = 0; index < 3; ++index) {
        if (nameLengths[index] > ZD_WIFI_FRAME_AP_STRING_MAX ||
            !bytesGiven(names[index], nameLengths[index])) {
            return ZD_WIFI_FRAME_REFUSED;
        }
    }
    uint8_t* payload = begin(frame, ZD_WIFI_FAMILY_PACKAGE, ZD_WIFI_FUNC_PACKAGE_ANNOUNCE);
    payload[0] = 1;
    payload[1] = updateFirmware != 0 ? 1 : 0;
    memcpy(payload + 2, version, 4);
    // Serves both as the write position of the next name and as the final length. Name lengths of
    // 3, 0 and 5 put the first name at 9 and the third at 12, and the frame length becomes 17.
    uint32_t length = kPackageAnnouncementFixedSize;
    for (int index = 0; index < 3; ++index) {
        payload[6 + index] = static_cast<uint8_t>(nameLengths[index]);
        if (nameLengths[index] > 0) {
            memcpy(payload + length, names[index], nameLengths[index]);
        }
        length += nameLengths[index];
    }
    return finish(frame, length);
}

int zd_WifiFrame_EncodePackageBlock(uint8_t* frame, uint32_t blockNumber, uint32_t fileSize,
                                    const uint8_t* data, uint32_t n) {
    // Needs no clearing, since the two 4-byte numbers fill it completely.
    uint8_t header[kFileBlockHeaderSize];
    putInt(header, blockNumber);
    putInt(header + 4, fileSize);
    return encodeFileBlock(frame, ZD_WIFI_FAMILY_PACKAGE, ZD_WIFI_FUNC_PACKAGE_BLOCK, header, data,
                           n);
}

int zd_WifiFrame_Accept(const uint8_t* buf, size_t size, tZd_WifiFrame_Reply* reply) {
    // The size is tested before the magic bytes so that a short or empty buffer is not indexed.
    // `reply` is written only once the checks have passed; after a 0 it holds whatever it held
    // before.
    if (buf == nullptr || size < ZD_WIFI_FRAME_SIZE || buf[0] != kDeviceMagic0 ||
        buf[1] != kDeviceMagic1) {
        return 0;
    }
    const uint32_t length = getInt(buf + 2);
    // Compared against the payload room, not as length + 8, which would wrap for huge values.
    if (length > ZD_WIFI_FRAME_PAYLOAD_MAX) {
        return 0;
    }
    reply->family = buf[6];
    reply->function = buf[7];
    reply->length = length;
    // The payload is not copied, so reading the next frame into the same buffer changes what this
    // reply shows.
    reply->payload = buf + ZD_WIFI_FRAME_HEADER_SIZE;
    return 1;
}

// The left and joined notices share code 1 with the connection state reply, so the code alone does
// not tell them apart. Of the TCP functions only close-all has a code; the others, and the UDP,
// package and custom families, give 0.
uint32_t zd_WifiFrame_ResponseCodeOf(uint8_t family, uint8_t function) {
    if (family == ZD_WIFI_FAMILY_WIFI_CONTROL) {
        switch (function) {
            case ZD_WIFI_FUNC_GET_CONNECTION_STATE:
            case ZD_WIFI_FUNC_LEFT_NETWORK:
            case ZD_WIFI_FUNC_JOINED_NETWORK:
                return 1;
            case ZD_WIFI_FUNC_SET_CONNECTION:
            case ZD_WIFI_FUNC_SET_DISCONNECTION:
            case ZD_WIFI_FUNC_GET_IP_ADDRESS:
            case ZD_WIFI_FUNC_SET_AP_DEFAULT_INFO:
            case ZD_WIFI_FUNC_GET_AP_DEFAULT_INFO:
            case ZD_WIFI_FUNC_SET_AP_RUNTIME_INFO:
            case ZD_WIFI_FUNC_GET_CURRENT_SSID:
            case ZD_WIFI_FUNC_SCAN_LIST:
            case ZD_WIFI_FUNC_SET_TARGET_DEVICE_IP:
                return function;  // codes 2 to 10 follow the function bytes
            default:
                return 0;
        }
    }
    if (family == ZD_WIFI_FAMILY_TCP_CONTROL && function == ZD_WIFI_FUNC_TCP_CLOSE_ALL) {
        return 11;
    }
    if (family == ZD_WIFI_FAMILY_SYSTEM) {
        switch (function) {
            case ZD_WIFI_FUNC_MODULE_NAME:
                return 12;
            case ZD_WIFI_FUNC_SYSTEM_VERSION:
                return 13;
            case ZD_WIFI_FUNC_WIFI_MAC:
                return 14;
            case ZD_WIFI_FUNC_SAVE_GENERAL_DATA:
                return 15;
            case ZD_WIFI_FUNC_GET_GENERAL_DATA:
                return 16;
            default:
                return 0;
        }
    }
    return 0;
}

// A wrong length, a failed result and a state above 2 all end in 255, which cannot be mistaken for
// one of the three states.
uint8_t zd_WifiFrame_DecodeConnectionState(const tZd_WifiFrame_Reply* reply) {
    if (reply->length == 2 && reply->payload[0] == kResultSuccess && reply->payload[1] <= 2) {
        return reply->payload[1];
    }
    return 255;
}

int zd_WifiFrame_DecodeResultSucceeded(const tZd_WifiFrame_Reply* reply) {
    // The length must match exactly: a longer reply that starts with a zero byte does not count as
    // success.
    return reply->length == 1 && reply->payload[0] == kResultSuccess;
}

int zd_WifiFrame_IsNetworkNotice(const tZd_WifiFrame_Reply* reply) {
    // Only the length is examined, so the caller must already have matched the family and
    // function.
    return reply->length == 0;
}

int zd_WifiFrame_DecodeIpAddress(const tZd_WifiFrame_Reply* reply, uint8_t ipAddr[4]) {
    if (reply->length != 5 || reply->payload[0] != kResultSuccess) {
        return 0;
    }
    memcpy(ipAddr, reply->payload + 1, 4);
    return 1;
}

int zd_WifiFrame_DecodeApInfo(const tZd_WifiFrame_Reply* reply, tZd_WifiFrame_ApInfoReply* out) {
    // With at least 26 bytes present, the three length bytes and the fixed fields can be read
    // before the full length is checked.
    if (reply->length < kApReplyFixedSize || reply->payload[0] != kResultSuccess) {
        return 0;
    }
    const uint8_t* p = reply->payload;
    const uint32_t ssidLen = p[1];
    const uint32_t pwdLen = p[2];
    const uint32_t nameLen = p[3];
    // Equality makes the strings end exactly where the payload ends, so the pointers set below
    // stay inside it. String lengths of 4, 8 and 0 require a reply length of 38.
    if (ssidLen == 0 || reply->length != kApReplyFixedSize + ssidLen + pwdLen + nameLen) {
        return 0;
    }
    memcpy(out->ipAddr, p + 4, 4);
    out->securityMode = p[8];
    out->mode8021x = p[9];
    out->ssid = p + kApReplyFixedSize;
    out->ssidLen = ssidLen;
    out->pwd = out->ssid + ssidLen;
    out->pwdLen = pwdLen;
    out->name = out->pwd + pwdLen;
    out->nameLen = nameLen;
    return 1;
}

int zd_WifiFrame_DecodeResultBytes(const tZd_WifiFrame_Reply* reply, const uint8_t** bytes,
                                   uint32_t* count) {
    // A lone result byte is turned down even when it is 0, so `count` is at least 1 on success.
    if (reply->length < 2 || reply->payload[0] != kResultSuccess) {
        return 0;
    }
    *bytes = reply->payload + 1;
    *count = reply->length - 1;
    return 1;
}

int zd_WifiFrame_NextScanEntry(const uint8_t* list, uint32_t size, uint32_t* offset,
                               tZd_WifiFrame_ScanEntry* entry) {
    constexpr uint32_t kEntryHeaderSize = 3;
    // The offset is compared with the size first, so the subtraction cannot wrap; one or two
    // leftover bytes are too few for an entry header.
    if (*offset >= size || size - *offset < kEntryHeaderSize) {
        return 0;
    }
    const uint8_t* p = list + *offset;
    const uint32_t ssidLen = p[2];
    // The SSID must fit in what remains after the header. When it does not, `offset` stays at the
    // start of the broken entry, which is how zd_WifiFrame_ScanListIsWellFormed notices it.
    if (size - *offset - kEntryHeaderSize < ssidLen) {
        return 0;
    }
    entry->strength = p[0];
    entry->securityMode = p[1];
    entry->ssidLen = static_cast<uint8_t>(ssidLen);
    entry->ssid = p + kEntryHeaderSize;
    *offset += kEntryHeaderSize + ssidLen;
    return 1;
}

int zd_WifiFrame_ScanListIsWellFormed(const uint8_t* list, uint32_t size) {
    uint32_t offset = 0;
    tZd_WifiFrame_ScanEntry entry;
    // The loop ends because a successful step moves the offset by at least 3 bytes.
    while (zd_WifiFrame_NextScanEntry(list, size, &offset, &entry)) {
    }
    // Two entries with SSIDs of 4 and 6 bytes take 7 + 9 = 16 bytes: a size of 16 passes, while 17
    // leaves a stray byte and fails. An empty list passes.
    return offset == size;
}

int zd_WifiFrame_DecodeSystemVersion(const tZd_WifiFrame_Reply* reply, uint8_t version[4]) {
    if (reply->length != 5 || reply->payload[0] != kResultSuccess) {
        return 0;
    }
    memcpy(version, reply->payload + 1, 4);
    return 1;
}

int zd_WifiFrame_DecodeWifiMac(const tZd_WifiFrame_Reply* reply, uint8_t mac[6]) {
    if (reply->length != 7 || reply->payload[0] != kResultSuccess) {
        return 0;
    }
    memcpy(mac, reply->payload + 1, 6);
    return 1;
}

int zd_WifiFrame_DecodeSaveGeneralDataError(const tZd_WifiFrame_Reply* reply, uint32_t* errCode) {
    // A failure reply that also carries a name is longer than 5 bytes and gives 0 here;
    // zd_WifiFrame_DecodeSaveGeneralDataName reads that form.
    if (reply->length != 5 || reply->payload[0] != kResultFailure) {
        return 0;
    }
    *errCode = getInt(reply->payload + 1);
    return 1;
}

int zd_WifiFrame_DecodeSaveGeneralDataName(const tZd_WifiFrame_Reply* reply, uint8_t* result,
                                           uint32_t* errCode, const uint8_t** name,
                                           uint32_t* nameLen) {
    const uint32_t first = resultOf(reply);
    // The offset of the name depends on the result: it follows the result byte on success, and the
    // four error code bytes on failure.
    uint32_t nameOffset = 0;
    if (first == kResultSuccess) {
        nameOffset = 1;
        *errCode = 0;
    } else if (first == kResultFailure && reply->length >= 5) {
        nameOffset = 5;
        *errCode = getInt(reply->payload + 1);
    } else {
        return 0;
    }
    // Turns down replies that end before a name. `errCode` may already be written by then, so the
    // outputs count only when 1 is returned. A failure reply of 12 bytes gives a 7-byte name.
    if (reply->length <= nameOffset) {
        return 0;
    }
    *result = static_cast<uint8_t>(first);
    *name = reply->payload + nameOffset;
    *nameLen = reply->length - nameOffset;
    return 1;
}

void zd_WifiFrame_DecodeGeneralData(const tZd_WifiFrame_Reply* reply,
                                    tZd_WifiFrame_GeneralDataReply* out) {
    // Starting from zeros leaves null pointers and zero lengths in the fields a given kind does
    // not set.
    memset(out, 0, sizeof *out);
    out->kind = ZD_WIFI_GENERAL_DATA_IGNORED;
    const uint8_t* p = reply->payload;
    const uint32_t result = resultOf(reply);
    if (result == kResultSuccess && reply->length >= 4) {
        const uint32_t nameLen = p[1];
        const uint32_t dataLen = getShort(p + 2);
        // Both lengths come from the device, so they must add up to the reply's own length before
        // pointers are built from them: a 3-byte name with 10 data bytes needs a length of 17.
        if (reply->length != 4 + nameLen + dataLen) {
            return;
        }
        out->kind = ZD_WIFI_GENERAL_DATA_ITEM;
        out->name = p + 4;
        out->nameLen = nameLen;
        out->data = p + 4 + nameLen;
        out->dataLen = dataLen;
    } else if (result == kResultFailure && reply->length >= 5) {
        // Length 5 holds just the result and the code; a length of 9 adds a 4-byte name. In the
        // first case `name` points behind the reply's last byte and nameLen is 0, so go by
        // nameLen, not by the pointer.
        out->kind = reply->length == 5 ? ZD_WIFI_GENERAL_DATA_ERROR : ZD_WIFI_GENERAL_DATA_MISSING;
        out->errCode = getInt(p + 1);
        out->name = p + 5;
        out->nameLen = reply->length - 5;
    }
}

void zd_WifiFrame_DecodeTcpOpen(const tZd_WifiFrame_Reply* reply, tZd_WifiFrame_TcpReply* out) {
    memset(out, 0, sizeof *out);
    const uint8_t* p = reply->payload;
    if (reply->length == 6 && p[0] == kResultSuccess) {
        out->kind = ZD_WIFI_TCP_REPLY_SUCCESS;
        // Byte 1 is not read here: the ports start at offset 2, whereas a successful close has
        // them from offset 1.
        out->clientPort = getShort(p + 2);
        out->serverPort = getShort(p + 4);
    } else if (reply->length == 7 && p[0] == kResultFailure) {
        out->kind = ZD_WIFI_TCP_REPLY_FAILURE;
        out->errCode = getInt(p + 1);
        // A failed open carries only the server port; clientPort keeps the 0 from memset.
        out->serverPort = getShort(p + 5);
    } else {
        out->kind = ZD_WIFI_TCP_REPLY_UNSUPPORTED;
    }
}

void zd_WifiFrame_DecodeTcpClose(const tZd_WifiFrame_Reply* reply, tZd_WifiFrame_TcpReply* out) {
    memset(out, 0, sizeof *out);
    const uint8_t* p = reply->payload;
    // The lengths follow from the fields: 1 + 2 + 2 = 5 on success and, with the four-byte error
    // code, 1 + 4 + 2 + 2 = 9 on failure.
    if (reply->length == 5 && p[0] == kResultSuccess) {
        out->kind = ZD_WIFI_TCP_REPLY_SUCCESS;
        out->clientPort = getShort(p + 1);
        out->serverPort = getShort(p + 3);
    } else if (reply->length == 9 && p[0] == kResultFailure) {
        out->kind = ZD_WIFI_TCP_REPLY_FAILURE;
        out->errCode = getInt(p + 1);
        out->clientPort = getShort(p + 5);
        out->serverPort = getShort(p + 7);
    } else {
        out->kind = ZD_WIFI_TCP_REPLY_UNSUPPORTED;
    }
}

int zd_WifiFrame_DecodeTcpReceived(const tZd_WifiFrame_Reply* reply, uint32_t* clientPort,
                                   uint32_t* serverPort, const uint8_t** data, uint32_t* n) {
    // Four port bytes and at least one data byte; on a shorter reply the outputs are left as they
    // were.
    if (reply->length < 5) {
        return 0;
    }
    *clientPort = getShort(reply->payload);
    *serverPort = getShort(reply->payload + 2);
    *data = reply->payload + 4;
    *n = reply->length - 4;
    return 1;
}

void zd_WifiFrame_DecodeTcpRemoteClosed(const tZd_WifiFrame_Reply* reply, uint32_t* clientPort,
                                        uint32_t* serverPort) {
    // There is no return value, so a caller recognises a reply of the wrong length by the two zero
    // ports.
    if (reply->length == 4) {
        *clientPort = getShort(reply->payload);
        *serverPort = getShort(reply->payload + 2);
    } else {
        *clientPort = 0;
        *serverPort = 0;
    }
}
