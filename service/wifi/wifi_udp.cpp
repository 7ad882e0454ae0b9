// The UDP and broadcast tunnel through the dongle (family 0x03): the library's internal
// operations check and copy their arguments and queue the request; the writer thread sends its
// frames. Nothing comes back: the dongle's UDP answers are not read, and a request that cannot be
// sent is dropped.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "log/zd_log.h"
#include "tessaro/error_codes.h"
#include "wifi/wifi_link.h"

namespace {

constexpr uint32_t kPortMax = 65535;

// A queued UDP request, with the data of a write behind it.
struct UdpRequest {
    uint8_t ipAddr[4];
    uint32_t port;
    uint32_t flag;
    uint32_t dataLen;
    uint8_t data[];
};

// What each message type sends and how it is named in the log.
struct UdpKind {
    const char* entryName;
    const char* sendName;
    uint8_t function;
};

const UdpKind& kindOf(int32_t msgType) {
    static const UdpKind kinds[] = {
        {"zd_Kestro_Wifi_UdpOpenConnection", "_Kestro_Wifi_SendUdpOpenConnection",
         ZD_WIFI_FUNC_UDP_OPEN},
        {"zd_Kestro_Wifi_UdpCloseConnection", "_Kestro_Wifi_SendUdpCloseConnection",
         ZD_WIFI_FUNC_UDP_CLOSE},
        {"zd_Kestro_Wifi_UdpWriteData", "_Kestro_Wifi_SendUdpWriteData", ZD_WIFI_FUNC_UDP_WRITE},
        {"zd_Kestro_Wifi_UdpBroadcastOpenConnection", "_Kestro_Wifi_SendUdpBroadcastOpenConnection",
         ZD_WIFI_FUNC_UDP_BROADCAST_OPEN},
        {"zd_Kestro_Wifi_UdpBroadcastCloseConnection",
         "_Kestro_Wifi_SendUdpBroadcastCloseConnection", ZD_WIFI_FUNC_UDP_BROADCAST_CLOSE},
        {"zd_Kestro_Wifi_UdpBroadcastWriteData", "_Kestro_Wifi_SendUdpBroadcastWriteData",
         ZD_WIFI_FUNC_UDP_BROADCAST_WRITE},
    };
    return kinds[msgType - ZD_WIFI_MSG_UDP_OPEN_CONNECTION];
}

bool isWrite(int32_t msgType) {
    return msgType == ZD_WIFI_MSG_UDP_WRITE_DATA || msgType == ZD_WIFI_MSG_UDP_BROADCAST_WRITE_DATA;
}

// Checks and copies a request and queues it. The entry returns 0 once the request is handed to
// the queue, whether or not the queue took it (the queue logs a refusal).
int32_t queueUdp(int32_t msgType, const uint8_t ipAddr[4], uint32_t port, uint32_t flag,
                 const uint8_t* pData, uint32_t dataLen) {
    const char* entry = kindOf(msgType).entryName;
    if (ipAddr == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : ipAddr error\n", entry);
        return ZD_ERROR_BAD_PARAMETER;
    }
    if (!isWrite(msgType)) {
        dataLen = 0;
    } else if (pData == nullptr || dataLen == 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "%s : data info error, dataLen = %d, pData = 0x%x\n", entry, dataLen,
                   pData != nullptr);
        return ZD_ERROR_BAD_PARAMETER;
    }
    auto* request = dataLen <= SIZE_MAX - sizeof(UdpRequest)
                        ? static_cast<UdpRequest*>(malloc(sizeof(UdpRequest) + dataLen))
                        : nullptr;
    if (request == nullptr) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : pInfo malloc failed\n", entry);
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    memcpy(request->ipAddr, ipAddr, sizeof request->ipAddr);
    request->port = port;
    request->flag = flag;
    request->dataLen = dataLen;
    if (dataLen > 0) {
        memcpy(request->data, pData, dataLen);
    }
    if (_Kestro_Wifi_SendSelfMsg(msgType, request, ZD_WIFI_PRIORITY_NORMAL) != 0) {
        free(request);
    }
    return 0;
}

// Writes the frame in the write buffer; false (logged) when it did not go out.
bool send(const UdpKind& kind, const UdpRequest& request) {
    const tZd_WifiWriteResult written = _Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer());
    if (written == ZD_WIFI_WRITE_SENT) {
        return true;
    }
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : %s, port = %u \n", kind.sendName,
               written == ZD_WIFI_WRITE_NOT_OPEN ? "no send failed" : "send failed", request.port);
    return false;
}

// A write goes out in frames of at most 2034 data bytes, and stops at the first that fails.
void sendData(const UdpKind& kind, const UdpRequest& request) {
    uint8_t* frame = zd_WifiLink_WriteBuffer();
    for (uint32_t offset = 0; offset < request.dataLen;) {
        const uint32_t rest = request.dataLen - offset;
        const uint32_t n = rest < ZD_WIFI_FRAME_UDP_CHUNK_MAX ? rest : ZD_WIFI_FRAME_UDP_CHUNK_MAX;
        zd_WifiFrame_EncodeUdpWrite(frame, kind.function, request.ipAddr, request.port,
                                    request.data + offset, n);
        if (!send(kind, request)) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "%s : port = %u, data_offset = %u, dataLen = %u failed\n", kind.sendName,
                       request.port, offset, request.dataLen);
            return;
        }
        offset += n;
    }
}

}  // namespace

void zd_WifiUdp_Send(int32_t msgType, void* pInfo) {
    auto* request = static_cast<UdpRequest*>(pInfo);
    const UdpKind& kind = kindOf(msgType);
    if (request == nullptr || request->port > kPortMax) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s : parameter failed, port = %u\n",
                   kind.sendName, request != nullptr ? request->port : 0);
        free(request);
        return;
    }
    uint8_t* frame = zd_WifiLink_WriteBuffer();
    if (isWrite(msgType)) {
        sendData(kind, *request);
    } else {
        if (msgType == ZD_WIFI_MSG_UDP_OPEN_CONNECTION) {
            zd_WifiFrame_EncodeUdpOpen(frame, request->ipAddr, request->port, request->flag);
        } else {
            zd_WifiFrame_EncodeUdpAddress(frame, kind.function, request->ipAddr, request->port);
        }
        send(kind, *request);
    }
    free(request);
}

void zd_WifiUdp_HandleReply(const tZd_WifiFrame_Reply* reply) {
    switch (reply->function) {
        case ZD_WIFI_FUNC_UDP_OPEN:
        case ZD_WIFI_FUNC_UDP_CLOSE:
        case ZD_WIFI_FUNC_UDP_WRITE:
        case ZD_WIFI_FUNC_UDP_BROADCAST_OPEN:
        case ZD_WIFI_FUNC_UDP_BROADCAST_CLOSE:
        case ZD_WIFI_FUNC_UDP_BROADCAST_WRITE:
        case ZD_WIFI_FUNC_UDP_RECEIVED:
        case ZD_WIFI_FUNC_UDP_BROADCAST_RECEIVED:
            return;  // the library keeps no UDP state: answers and datagrams are not read
        default:
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "_Kestro_Wifi_ResponseUdpControl : undefined func = 0x%x \n",
                       reply->function);
            return;
    }
}

extern "C" {

int32_t zd_Kestro_Wifi_UdpOpenConnection(const uint8_t ipAddr[4], uint32_t port, uint32_t flag) {
    return queueUdp(ZD_WIFI_MSG_UDP_OPEN_CONNECTION, ipAddr, port, flag, nullptr, 0);
}

int32_t zd_Kestro_Wifi_UdpCloseConnection(const uint8_t ipAddr[4], uint32_t port) {
    return queueUdp(ZD_WIFI_MSG_UDP_CLOSE_CONNECTION, ipAddr, port, 0, nullptr, 0);
}

int32_t zd_Kestro_Wifi_UdpWriteData(const uint8_t ipAddr[4], uint32_t port, const uint8_t* pData,
                                    uint32_t dataLen) {
    return queueUdp(ZD_WIFI_MSG_UDP_WRITE_DATA, ipAddr, port, 0, pData, dataLen);
}

int32_t zd_Kestro_Wifi_UdpBroadcastOpenConnection(const uint8_t ipAddr[4], uint32_t port) {
    return queueUdp(ZD_WIFI_MSG_UDP_BROADCAST_OPEN_CONNECTION, ipAddr, port, 0, nullptr, 0);
}

int32_t zd_Kestro_Wifi_UdpBroadcastCloseConnection(const uint8_t ipAddr[4], uint32_t port) {
    return queueUdp(ZD_WIFI_MSG_UDP_BROADCAST_CLOSE_CONNECTION, ipAddr, port, 0, nullptr, 0);
}

int32_t zd_Kestro_Wifi_UdpBroadcastWriteData(const uint8_t ipAddr[4], uint32_t port,
                                             const uint8_t* pData, uint32_t dataLen) {
    return queueUdp(ZD_WIFI_MSG_UDP_BROADCAST_WRITE_DATA, ipAddr, port, 0, pData, dataLen);
}

}  // extern "C"
