// The writer thread's side of the TCP tunnel: the queued opens, closes and writes become frames
// to the dongle, and a request that cannot be sent puts its port back as it was.
#include <stdlib.h>
#include <string.h>

#include "wifi/wifi_tunnel_internal.h"

using namespace wifi_tunnel;

namespace {

// Server ports whose writes writePriority puts in the queue with the fast-port priority.
constexpr uint32_t kFastPorts[] = {20121, 20126, 20127, 20128, 20140};

// Gives back the hold that queueRequest took on the port, then the request itself. The port is
// read from the request, so the free has to come last.
void finishRequest(TcpRequest* request) {
    releasePort(request->port);
    free(request);
}

// Sends one open frame. The port lock is held only to read or change the record, not during the
// USB write, so the reader thread is not blocked by a slow bus.
void sendOpen(TcpRequest* request) {
    tZd_KestroWifi_TcpPortInfoTag* port = request->port;
    lockPort(port);
    // The port may have been removed while the request waited in the queue; the request's hold is
    // what still allows the record to be read.
    const bool removed = controlOf(port)->removed;
    const uint32_t timeout = port->openTimeoutMsecs;
    unlockPort(port);
    if (removed) {
        return;
    }
    // Starting as failed sends an encoding error down the same undo path as a failed write.
    tZd_WifiWriteResult written = ZD_WIFI_WRITE_FAILED;
    if (zd_WifiFrame_EncodeTcpOpen(zd_WifiLink_WriteBuffer(), request->serverPort,
                                   request->isClient, timeout) != ZD_WIFI_FRAME_OK) {
        logText("_Kestro_Wifi_SendTcpOpenConnection : parameter failed, serverPort = %d\n",
                request->serverPort);
    } else {
        written = _Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer());
        if (written == ZD_WIFI_WRITE_NOT_OPEN) {
            logText("_Kestro_Wifi_SendTcpOpenConnection : no send failed, serverPort = %d \n",
                    request->serverPort);
        } else if (written == ZD_WIFI_WRITE_FAILED) {
            logText("_Kestro_Wifi_SendTcpOpenConnection : send failed, serverPort = %d \n",
                    request->serverPort);
        }
    }
    if (written != ZD_WIFI_WRITE_SENT) {
        lockPort(port);
        // The lock was released during the write, so the state is checked again, and only a port
        // that is still OPENING goes back to CLOSED. The wake tells a waiting opener that no
        // answer will come.
        if (port->connectState == ZD_KESTRO_WIFI_TCP_OPENING) {
            port->connectState = ZD_KESTRO_WIFI_TCP_CLOSED;
            wake(port);
        }
        unlockPort(port);
    }
}

void sendClose(TcpRequest* request) {
    tZd_KestroWifi_TcpPortInfoTag* port = request->port;
    // Requests from queueCloseOfDroppedConnection come this way. There is no port state to
    // restore, so the result of the write is not looked at.
    if (port == nullptr) {
        if (zd_WifiFrame_EncodeTcpClose(zd_WifiLink_WriteBuffer(), request->clientPort,
                                        request->serverPort) == ZD_WIFI_FRAME_OK) {
            _Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer());
        }
        return;
    }
    if (request->clientPort == 0) {
        // Closed while still opening: the dongle has not named the connection yet; its open
        // answer is closed when it comes (handleOpenReply).
        return;
    }
    lockPort(port);
    const bool removed = controlOf(port)->removed;
    const int32_t state = port->connectState;
    const uint32_t clientPort = port->clientPort;
    const uint32_t serverPort = port->serverPort;
    unlockPort(port);
    // The port may have been closed while this request waited, for instance by a remote close, and
    // then no frame is needed. A removed port skips this test, because its state no longer tells
    // whether the dongle still has the connection.
    if (!removed && state == ZD_KESTRO_WIFI_TCP_CLOSED) {
        logText(
            "_Kestro_Wifi_SendTcpCloseConnection : -2- connectState = %d, clientPort = %d, "
            "%d, serverPort = %d, %d\n",
            state, request->clientPort, clientPort, request->serverPort, serverPort);
        return;
    }
    tZd_WifiWriteResult written = ZD_WIFI_WRITE_FAILED;
    // The numbers come from the request and not from the port, which may have been reset or opened
    // again since the close was queued.
    if (zd_WifiFrame_EncodeTcpClose(zd_WifiLink_WriteBuffer(), request->clientPort,
                                    request->serverPort) != ZD_WIFI_FRAME_OK) {
        logText(
            "_Kestro_Wifi_SendTcpCloseConnection : parameter failed, clientPort = %d, "
            "serverPort = %d\n",
            request->clientPort, request->serverPort);
    } else {
        written = _Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer());
        if (written != ZD_WIFI_WRITE_SENT) {
            logText("_Kestro_Wifi_SendTcpCloseConnection : %s, clientPort = %d, serverPort = %d\n",
                    written == ZD_WIFI_WRITE_NOT_OPEN ? "no send failed" : "send failed",
                    request->clientPort, request->serverPort);
        }
    }
    if (written != ZD_WIFI_WRITE_SENT && !removed) {
        // Only the close this request was made for: a port opened again meanwhile stays.
        lockPort(port);
        if (port->connectState == ZD_KESTRO_WIFI_TCP_CLOSING &&
            port->clientPort == request->clientPort) {
            // No close reply can follow a frame that was not sent, so the reset that
            // handlePortClosed would have done is done here.
            resetPort(port, false);
        }
        unlockPort(port);
    }
}

// Sends a write as a row of frames and records the outcome in writeState. The port must not be
// null.
void sendData(TcpRequest* request) {
    tZd_KestroWifi_TcpPortInfoTag* port = request->port;
    uint32_t offset = 0;
    while (offset < request->dataLen) {
        // Checked again before each frame, because the reader thread can reset the port between
        // two of them.
        lockPort(port);
        // A close asked for after this write waits behind it in the queue, so the write still
        // goes out on the connection it was made for.
        const bool sendable =
            !controlOf(port)->removed && (port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED ||
                                          (port->connectState == ZD_KESTRO_WIFI_TCP_CLOSING &&
                                           port->clientPort == request->clientPort));
        unlockPort(port);
        if (!sendable) {
            break;
        }
        // The last frame takes what is left: with a maximum of 1000, 2500 bytes go out as 1000,
        // 1000 and 500, at offsets 0, 1000 and 2000.
        const uint32_t chunk = request->dataLen - offset < ZD_WIFI_FRAME_TCP_CHUNK_MAX
                                   ? request->dataLen - offset
                                   : ZD_WIFI_FRAME_TCP_CHUNK_MAX;
        if (zd_WifiFrame_EncodeTcpWrite(zd_WifiLink_WriteBuffer(), request->clientPort,
                                        request->serverPort, request->data + offset,
                                        chunk) != ZD_WIFI_FRAME_OK) {
            logText(
                "_Kestro_Wifi_SendTcpWriteData : parameter failed, clientPort = %d, "
                "serverPort = %d\n",
                request->clientPort, request->serverPort);
            break;
        }
        const tZd_WifiWriteResult written = _Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer());
        // Frames already sent are not taken back, so a failed write may have passed on the first
        // part of its data.
        if (written != ZD_WIFI_WRITE_SENT) {
            logText(
                "_Kestro_Wifi_SendTcpWriteData : %s, clientPort = %d, serverPort = %d, "
                "hidWriteSize = %d\n",
                written == ZD_WIFI_WRITE_NOT_OPEN ? "no send" : "1 -", request->clientPort,
                request->serverPort, -1);
            break;
        }
        offset += chunk;
    }
    lockPort(port);
    // The offset moves only after a frame was sent, so reaching dataLen means that all of it went
    // out; every early break leaves it short. A write of length 0 skips the loop and counts as
    // done.
    if (offset == request->dataLen) {
        controlOf(port)->writeState = kWriteIdle;
    } else {
        logText(
            "_Kestro_Wifi_SendTcpWriteData : serverPort = %d, clientPort = %d, data_offset = "
            "%d, dataLen = %d failed\n",
            request->serverPort, request->clientPort, offset, request->dataLen);
        controlOf(port)->writeState = kWriteFailed;
    }
    wake(port);
    unlockPort(port);
}

void sendCloseAll() {
    zd_WifiFrame_EncodeEmpty(zd_WifiLink_WriteBuffer(), ZD_WIFI_FAMILY_TCP_CONTROL,
                             ZD_WIFI_FUNC_TCP_CLOSE_ALL);
    // Set before the write, because the reader thread may handle the answer before the write
    // returns, and a later SENT would overwrite its result.
    _gp_TcpCloseAllConnection = ZD_KESTRO_WIFI_RESULT_SENT;
    if (_Kestro_Wifi_WriteUsbBus(zd_WifiLink_WriteBuffer()) != ZD_WIFI_WRITE_SENT) {
        logText("_Kestro_Wifi_SendTcpCloseAllConnection : send failed \n");
        _gp_TcpCloseAllConnection = ZD_KESTRO_WIFI_RESULT_FAILED;
        // Without a sent frame no answer will trigger this notify, so a waiter is told of the
        // failure from here.
        zd_WifiLink_Notify(ZD_KESTRO_WIFI_RESPONSE_TCP_CLOSE_ALL);
    }
}

}  // namespace

namespace wifi_tunnel {

// Takes over the request whatever the result: a refused one is released and freed here, so the
// caller must not touch it afterwards.
int32_t queueRequest(int32_t msgType, TcpRequest* request, uint32_t priority) {
    // Held before the request is queued, since the writer thread may send and finish it before the
    // queueing call returns.
    holdPort(request->port);
    const int32_t result = _Kestro_Wifi_SendSelfMsg(msgType, request, priority);
    if (result != 0) {
        releasePort(request->port);
        free(request);
    }
    return result;
}

// Only the header is zeroed. The dataLen bytes behind it are uninitialised until the caller fills
// them, and the caller also sets the port numbers. Returns null when memory runs out.
TcpRequest* newRequest(tZd_KestroWifi_TcpPortInfoTag* port, uint32_t dataLen) {
    auto* request = static_cast<TcpRequest*>(malloc(sizeof(TcpRequest) + dataLen));
    if (request != nullptr) {
        memset(request, 0, sizeof(TcpRequest));
        request->port = port;
        request->dataLen = dataLen;
    }
    return request;
}

// An exact match against the list: 20126 gets the fast priority, 20125 the normal one.
uint32_t writePriority(uint32_t serverPort) {
    for (uint32_t fast : kFastPorts) {
        if (serverPort == fast) {
            return ZD_WIFI_PRIORITY_TCP_FAST_PORT;
        }
    }
    return ZD_WIFI_PRIORITY_NORMAL;
}

}  // namespace wifi_tunnel

void zd_WifiTunnel_Send(int32_t msgType, void* pInfo) {
    // Close-all has no request behind it, so it returns before pInfo is used or anything is
    // released.
    if (msgType == ZD_WIFI_MSG_TCP_CLOSE_ALL_CONNECTION) {
        sendCloseAll();
        return;
    }
    auto* request = static_cast<TcpRequest*>(pInfo);
    if (msgType == ZD_WIFI_MSG_TCP_OPEN_CONNECTION) {
        sendOpen(request);
    } else if (msgType == ZD_WIFI_MSG_TCP_CLOSE_CONNECTION) {
        sendClose(request);
    } else {
        sendData(request);
    }
    // Runs after each of the three senders, including their early returns, so none of them may
    // free the request or release its port.
    finishRequest(request);
}
