// The Wi-Fi HID frame: 2048 bytes in both directions, magic, big-endian payload length, family
// and function bytes, then the payload. This module builds every request the host sends and
// checks and reads every reply it understands, and nothing else: it holds no state and calls
// nothing outside itself, so any program that speaks to the dongle's Wi-Fi interface (the
// library's link engine, the update tool) compiles it as it is.
//
// Encoders clear the whole frame first (bytes a layout does not name are zero), write the
// payload and the length last, and refuse (ZD_WIFI_FRAME_REFUSED) any argument the frame's
// fields cannot carry; the frame is then left cleared. Decoders never read past the payload
// length of a frame that zd_WifiFrame_Accept took.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define ZD_WIFI_FRAME_SIZE 2048u
#define ZD_WIFI_FRAME_HEADER_SIZE 8u
#define ZD_WIFI_FRAME_PAYLOAD_MAX (ZD_WIFI_FRAME_SIZE - ZD_WIFI_FRAME_HEADER_SIZE)  // 2040

// Data bytes one frame carries for each kind of transfer.
#define ZD_WIFI_FRAME_TCP_CHUNK_MAX 1448u
#define ZD_WIFI_FRAME_UDP_CHUNK_MAX 2034u
#define ZD_WIFI_FRAME_FW_CHUNK_MAX 2032u

// Access-point block: 25 fixed bytes, then the strings; each string fits a length byte.
#define ZD_WIFI_FRAME_AP_FIXED_SIZE 25u
#define ZD_WIFI_FRAME_AP_STRING_MAX 255u
#define ZD_WIFI_FRAME_AP_STRINGS_MAX (ZD_WIFI_FRAME_PAYLOAD_MAX - ZD_WIFI_FRAME_AP_FIXED_SIZE)

#define ZD_WIFI_FRAME_OK 0
#define ZD_WIFI_FRAME_REFUSED (-1)

enum {
    ZD_WIFI_FAMILY_WIFI_CONTROL = 0x01,
    ZD_WIFI_FAMILY_TCP_CONTROL = 0x02,
    ZD_WIFI_FAMILY_UDP_CONTROL = 0x03,
    ZD_WIFI_FAMILY_SYSTEM = 0x10,
    ZD_WIFI_FAMILY_PACKAGE = 0x20,
    ZD_WIFI_FAMILY_CUSTOM = 0xFE,
};

enum {
    // Wi-Fi control
    ZD_WIFI_FUNC_GET_CONNECTION_STATE = 0x01,
    ZD_WIFI_FUNC_SET_CONNECTION = 0x02,
    ZD_WIFI_FUNC_SET_DISCONNECTION = 0x03,
    ZD_WIFI_FUNC_GET_IP_ADDRESS = 0x04,
    ZD_WIFI_FUNC_SET_AP_DEFAULT_INFO = 0x05,
    ZD_WIFI_FUNC_GET_AP_DEFAULT_INFO = 0x06,
    ZD_WIFI_FUNC_SET_AP_RUNTIME_INFO = 0x07,
    ZD_WIFI_FUNC_GET_CURRENT_SSID = 0x08,
    ZD_WIFI_FUNC_SCAN_LIST = 0x09,
    ZD_WIFI_FUNC_SET_TARGET_DEVICE_IP = 0x0A,
    ZD_WIFI_FUNC_LEFT_NETWORK = 0x80,    // unsolicited
    ZD_WIFI_FUNC_JOINED_NETWORK = 0x81,  // unsolicited
    // TCP control
    ZD_WIFI_FUNC_TCP_OPEN = 0x01,
    ZD_WIFI_FUNC_TCP_CLOSE = 0x02,
    ZD_WIFI_FUNC_TCP_WRITE = 0x03,
    ZD_WIFI_FUNC_TCP_CLOSE_ALL = 0x04,
    ZD_WIFI_FUNC_TCP_RECEIVED = 0x80,       // unsolicited
    ZD_WIFI_FUNC_TCP_REMOTE_CLOSED = 0x81,  // unsolicited
    ZD_WIFI_FUNC_TCP_NOTICE = 0x82,         // unsolicited, ignored
    // UDP control
    ZD_WIFI_FUNC_UDP_OPEN = 0x01,
    ZD_WIFI_FUNC_UDP_CLOSE = 0x02,
    ZD_WIFI_FUNC_UDP_WRITE = 0x03,
    ZD_WIFI_FUNC_UDP_BROADCAST_OPEN = 0x11,
    ZD_WIFI_FUNC_UDP_BROADCAST_CLOSE = 0x12,
    ZD_WIFI_FUNC_UDP_BROADCAST_WRITE = 0x13,
    ZD_WIFI_FUNC_UDP_RECEIVED = 0x80,            // unsolicited, ignored
    ZD_WIFI_FUNC_UDP_BROADCAST_RECEIVED = 0x90,  // unsolicited, ignored
    // system
    ZD_WIFI_FUNC_MODULE_NAME = 0x01,
    ZD_WIFI_FUNC_SYSTEM_VERSION = 0x02,
    ZD_WIFI_FUNC_WIFI_MAC = 0x03,
    ZD_WIFI_FUNC_SAVE_GENERAL_DATA = 0x10,
    ZD_WIFI_FUNC_GET_GENERAL_DATA = 0x11,
    // package (second-generation dongles unpack a whole package themselves)
    ZD_WIFI_FUNC_PACKAGE_ANNOUNCE = 0x01,
    ZD_WIFI_FUNC_PACKAGE_BLOCK = 0x02,
    // custom
    ZD_WIFI_FUNC_DEBUG_OFF = 0xF6,
    ZD_WIFI_FUNC_UPDATE_FW = 0xF7,
};

// ---- Requests (host to device); `frame` holds ZD_WIFI_FRAME_SIZE bytes ----

// The access-point settings of requests 01 05 and 01 07.
typedef struct tZd_WifiFrame_ApBlockTag {
    uint8_t ipAddr[4];  // in the order the caller gave them (or the reply holds them)
    uint8_t securityMode;
    uint8_t mode8021x;
    const uint8_t* ssid;
    uint32_t ssidLen;
    const uint8_t* pwd;
    uint32_t pwdLen;
    const uint8_t* name;
    uint32_t nameLen;
} tZd_WifiFrame_ApBlock;

// A request without payload (01 01-04, 06, 08, 09; 02 04; 10 01-03).
int zd_WifiFrame_EncodeEmpty(uint8_t* frame, uint8_t family, uint8_t function);
// 01 05 or 01 07. Refused: another function, a string over 255 bytes or all three over 2015, a
// null pointer with a non-zero length.
int zd_WifiFrame_EncodeApInfo(uint8_t* frame, uint8_t function, const tZd_WifiFrame_ApBlock* ap);
// 01 0A.
int zd_WifiFrame_EncodeTargetDeviceIp(uint8_t* frame, const uint8_t ipAddr[4]);
// 02 01: server port, isClient as 0/1, the low 16 bits of the open time-out. Refused: a port
// above 65535.
int zd_WifiFrame_EncodeTcpOpen(uint8_t* frame, uint32_t serverPort, uint32_t isClient,
                               uint32_t openTimeoutMsecs);
// 02 02. Refused: a port above 65535.
int zd_WifiFrame_EncodeTcpClose(uint8_t* frame, uint32_t clientPort, uint32_t serverPort);
// 02 03 with n data bytes, n at most 1448. Refused: a port above 65535, n out of range.
int zd_WifiFrame_EncodeTcpWrite(uint8_t* frame, uint32_t clientPort, uint32_t serverPort,
                                const uint8_t* data, uint32_t n);
// 03 01 with the flag as 0/1.
int zd_WifiFrame_EncodeUdpOpen(uint8_t* frame, const uint8_t ipAddr[4], uint32_t port,
                               uint32_t flag);
// 03 02, 03 11, 03 12: address and port.
int zd_WifiFrame_EncodeUdpAddress(uint8_t* frame, uint8_t function, const uint8_t ipAddr[4],
                                  uint32_t port);
// 03 03 or 03 13 with n data bytes, n at most 2034.
int zd_WifiFrame_EncodeUdpWrite(uint8_t* frame, uint8_t function, const uint8_t ipAddr[4],
                                uint32_t port, const uint8_t* data, uint32_t n);
// 10 10: name (1 to 255 bytes) and data (0 bytes allowed) within the payload limit.
int zd_WifiFrame_EncodeSaveGeneralData(uint8_t* frame, const uint8_t* name, uint32_t nameLen,
                                       const uint8_t* data, uint32_t dataLen);
// 10 11: the name, 1 to 255 bytes (the reply carries its length in one byte).
int zd_WifiFrame_EncodeGetGeneralData(uint8_t* frame, const uint8_t* name, uint32_t nameLen);
// FE F6 with its one zero byte.
int zd_WifiFrame_EncodeDebugOff(uint8_t* frame);
// FE F7: packet index (from 1), size of the whole file, n file bytes (1 to 2032); the length
// field counts only the file bytes.
int zd_WifiFrame_EncodeFirmwareChunk(uint8_t* frame, uint16_t packetIndex, uint32_t fileSize,
                                     const uint8_t* data, uint32_t n);

// 20 01: the application is to be updated, the firmware too when `updateFirmware` is not 0, the
// package firmware's four version numbers, and three names (each 0 to 255 bytes) sent back to
// back after their three length bytes; the length field holds 9 plus the name lengths. Refused: a
// name over 255 bytes, a null name with a non-zero length.
int zd_WifiFrame_EncodePackageAnnouncement(uint8_t* frame, uint32_t updateFirmware,
                                           const uint8_t version[4], const uint8_t* const names[3],
                                           const uint32_t nameLengths[3]);
// 20 02: block number (from 1, 32 bits), size of the whole file, n file bytes (1 to 2032); the
// length field counts only the file bytes.
int zd_WifiFrame_EncodePackageBlock(uint8_t* frame, uint32_t blockNumber, uint32_t fileSize,
                                    const uint8_t* data, uint32_t n);

// ---- Replies (device to host) ----

// A frame from the device that passed zd_WifiFrame_Accept; `payload` points at byte 8 of the
// caller's buffer and holds `length` bytes.
typedef struct tZd_WifiFrame_ReplyTag {
    uint8_t family;
    uint8_t function;
    uint32_t length;
    const uint8_t* payload;
} tZd_WifiFrame_Reply;

// 1 when `size` bytes were read (a whole frame), the magic is 0x96 0x69 and the payload length
// fits the frame; then `reply` describes it. 0 otherwise: the frame is to be dropped.
int zd_WifiFrame_Accept(const uint8_t* buf, size_t size, tZd_WifiFrame_Reply* reply);

// The response code the library gives after handling this reply; 0 for replies that give none.
uint32_t zd_WifiFrame_ResponseCodeOf(uint8_t family, uint8_t function);

// 01 01: the state (0, 1, 2) for length 2, result 0 and state at most 2; else 255.
uint8_t zd_WifiFrame_DecodeConnectionState(const tZd_WifiFrame_Reply* reply);
// 01 02, 03, 05, 07, 0A, 02 04: 1 when length is 1 and the result 0.
int zd_WifiFrame_DecodeResultSucceeded(const tZd_WifiFrame_Reply* reply);
// 01 80 and 01 81 count only with length 0.
int zd_WifiFrame_IsNetworkNotice(const tZd_WifiFrame_Reply* reply);
// 01 04: 1 with the address when length is 5 and the result 0.
int zd_WifiFrame_DecodeIpAddress(const tZd_WifiFrame_Reply* reply, uint8_t ipAddr[4]);

// 01 06 answers with the same block; its strings point into the reply.
typedef tZd_WifiFrame_ApBlock tZd_WifiFrame_ApInfoReply;
// 1 when the result is 0, the SSID is not empty and the length is exactly 26 + the strings.
int zd_WifiFrame_DecodeApInfo(const tZd_WifiFrame_Reply* reply, tZd_WifiFrame_ApInfoReply* out);

// 01 08, 01 09, 10 01: the bytes after the result byte when the result is 0 and at least one
// byte follows it.
int zd_WifiFrame_DecodeResultBytes(const tZd_WifiFrame_Reply* reply, const uint8_t** bytes,
                                   uint32_t* count);

// One entry of a scan list.
typedef struct tZd_WifiFrame_ScanEntryTag {
    uint8_t strength;
    uint8_t securityMode;
    const uint8_t* ssid;
    uint8_t ssidLen;
} tZd_WifiFrame_ScanEntry;
// Reads the entry at `*offset` of a scan list of `size` bytes and moves the offset behind it:
// 1, or 0 at the end of the list or when the entry runs past it.
int zd_WifiFrame_NextScanEntry(const uint8_t* list, uint32_t size, uint32_t* offset,
                               tZd_WifiFrame_ScanEntry* entry);
// 1 when the list is a run of whole entries that ends exactly at its end.
int zd_WifiFrame_ScanListIsWellFormed(const uint8_t* list, uint32_t size);

// 10 02: 1 with the four version bytes when length is 5 and the result 0.
int zd_WifiFrame_DecodeSystemVersion(const tZd_WifiFrame_Reply* reply, uint8_t version[4]);
// 10 03: 1 with the six MAC bytes when length is 7 and the result 0.
int zd_WifiFrame_DecodeWifiMac(const tZd_WifiFrame_Reply* reply, uint8_t mac[6]);

// Error code of a failure reply of 10 10 (result 1, length exactly 5): 1 with the code.
int zd_WifiFrame_DecodeSaveGeneralDataError(const tZd_WifiFrame_Reply* reply, uint32_t* errCode);

// 10 10 answered with the item's name: result 0 followed by the name, or result 1 with a four-byte
// error code followed by the name. 1 with the result, the code (0 on success) and the name; 0 for
// any other shape, an empty name included.
int zd_WifiFrame_DecodeSaveGeneralDataName(const tZd_WifiFrame_Reply* reply, uint8_t* result,
                                           uint32_t* errCode, const uint8_t** name,
                                           uint32_t* nameLen);

typedef enum tZd_WifiFrame_GeneralDataKindTag {
    ZD_WIFI_GENERAL_DATA_IGNORED,  // another result, or lengths that do not fit the frame
    ZD_WIFI_GENERAL_DATA_ITEM,     // result 0: name and data
    ZD_WIFI_GENERAL_DATA_ERROR,    // result 1, length 5: errCode only
    ZD_WIFI_GENERAL_DATA_MISSING,  // result 1 with a name: errCode and the name, no data
} tZd_WifiFrame_GeneralDataKind;
typedef struct tZd_WifiFrame_GeneralDataReplyTag {
    tZd_WifiFrame_GeneralDataKind kind;
    uint32_t errCode;
    const uint8_t* name;
    uint32_t nameLen;
    const uint8_t* data;
    uint32_t dataLen;
} tZd_WifiFrame_GeneralDataReply;
// 10 11. A result-0 reply is taken only when its length is exactly 4 + name + data.
void zd_WifiFrame_DecodeGeneralData(const tZd_WifiFrame_Reply* reply,
                                    tZd_WifiFrame_GeneralDataReply* out);

typedef enum tZd_WifiFrame_TcpReplyKindTag {
    ZD_WIFI_TCP_REPLY_UNSUPPORTED,  // another length or result
    ZD_WIFI_TCP_REPLY_SUCCESS,
    ZD_WIFI_TCP_REPLY_FAILURE,
} tZd_WifiFrame_TcpReplyKind;
typedef struct tZd_WifiFrame_TcpReplyTag {
    tZd_WifiFrame_TcpReplyKind kind;
    uint32_t errCode;     // failures only
    uint32_t clientPort;  // 0 in a failed open
    uint32_t serverPort;
} tZd_WifiFrame_TcpReply;
// 02 01: success with length 6 and result 0, failure with length 7 and result 1.
void zd_WifiFrame_DecodeTcpOpen(const tZd_WifiFrame_Reply* reply, tZd_WifiFrame_TcpReply* out);
// 02 02: success with length 5 and result 0, failure with length 9 and result 1.
void zd_WifiFrame_DecodeTcpClose(const tZd_WifiFrame_Reply* reply, tZd_WifiFrame_TcpReply* out);
// 02 80: 1 with the ports and the received bytes when at least one byte follows the ports.
int zd_WifiFrame_DecodeTcpReceived(const tZd_WifiFrame_Reply* reply, uint32_t* clientPort,
                                   uint32_t* serverPort, const uint8_t** data, uint32_t* n);
// 02 81: the ports when the length is 4, else 0 and 0.
void zd_WifiFrame_DecodeTcpRemoteClosed(const tZd_WifiFrame_Reply* reply, uint32_t* clientPort,
                                        uint32_t* serverPort);
