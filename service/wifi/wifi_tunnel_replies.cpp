// The reader thread's side of the TCP tunnel: how the dongle's replies (open and close answers,
// received data, remote closes, the answer to close-all) change the ports.
#include <stdlib.h>
#include <string.h>

#include "log/zd_log.h"
#include "wifi/wifi_tunnel_internal.h"

using namespace wifi_tunnel;

namespace {

// Closes a connection on the dongle's side that no port record keeps any more.
void queueCloseOfDroppedConnection(uint32_t clientPort, uint32_t serverPort) {
    // With a null port the request holds no port record, so sendClose sends the two numbers stored
    // here and has no port to put back afterwards.
    if (TcpRequest* close = newRequest(nullptr, 0)) {
        close->clientPort = clientPort;
        close->serverPort = serverPort;
        queueRequest(ZD_WIFI_MSG_TCP_CLOSE_CONNECTION, close, ZD_WIFI_PRIORITY_CONTROL);
    }
}

// Matches an open answer to the port that waits for it and moves that port to connected or closed.
// The table mutex is taken before the port lock; handlePortClosed and handleReceived keep the same
// order, and a different one could deadlock.
void handleOpenReply(const tZd_WifiFrame_Reply* reply) {
    tZd_WifiFrame_TcpReply answer;
    zd_WifiFrame_DecodeTcpOpen(reply, &answer);
    if (answer.kind == ZD_WIFI_TCP_REPLY_UNSUPPORTED) {
        logText("_Kestro_Wifi_ResponseTcpOpenConnection : no support command : len = %d\n",
                reply->length);
        return;
    }
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    // The dongle's client number is first learned from this answer, so a waiting port still has
    // clientPort 0 and only the server number can be compared. CLOSING ports count too, because a
    // close may be asked for before the answer comes.
    tZd_KestroWifi_TcpPortInfoTag* port = findPort([&](tZd_KestroWifi_TcpPortInfoTag* p) {
        return p->serverPort == answer.serverPort && p->clientPort == 0 &&
               (p->connectState == ZD_KESTRO_WIFI_TCP_OPENING ||
                p->connectState == ZD_KESTRO_WIFI_TCP_CLOSING);
    });
    // A connection that no record wants any more (closed while opening, or freed) is closed
    // again, so that the dongle does not keep it open for ever.
    const bool unwanted = answer.kind == ZD_WIFI_TCP_REPLY_SUCCESS &&
                          (port == nullptr || port->connectState == ZD_KESTRO_WIFI_TCP_CLOSING);
    // The record is reset whether the open succeeded or failed. Setting port to null then keeps
    // the block below from marking it connected.
    if (port != nullptr && port->connectState == ZD_KESTRO_WIFI_TCP_CLOSING) {
        lockPort(port);
        resetPort(port, false);
        unlockPort(port);
        port = nullptr;
    }
    if (port != nullptr) {
        lockPort(port);
        if (answer.kind == ZD_WIFI_TCP_REPLY_SUCCESS) {
            port->clientPort = answer.clientPort;
            port->connectState = ZD_KESTRO_WIFI_TCP_CONNECTED;
            // A kWriteFailed left by an earlier write must not carry over into the new connection.
            controlOf(port)->writeState = kWriteIdle;
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
                       "_Kestro_Wifi_ResponseTcpOpenConnection : mapping serverPort = %d , "
                       "clientPort = %d\n",
                       answer.serverPort, answer.clientPort);
        } else {
            port->clientPort = 0;
            port->connectState = ZD_KESTRO_WIFI_TCP_CLOSED;
            logText(
                "_Kestro_Wifi_ResponseTcpOpenConnection : error serverPort = %d , clientPort "
                "= %d\n",
                answer.serverPort, answer.clientPort);
        }
        // Done for both outcomes, so that a thread waiting on this port sees CONNECTED or CLOSED.
        wake(port);
        unlockPort(port);
    }
    pthread_mutex_unlock(&table.mutex);
    // Queued only after the locks are released, with the numbers from the answer because the
    // record no longer has them. For example, a success for server 5000 and client 7 on a CLOSING
    // port resets the record and queues a close for 7 and 5000.
    if (unwanted) {
        queueCloseOfDroppedConnection(answer.clientPort, answer.serverPort);
    }
}

// Close reply or remote close: the port with both numbers goes back to closed.
void handlePortClosed(uint32_t clientPort, uint32_t serverPort, bool keepData) {
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    // Both numbers must match, so a late close for an earlier connection leaves a reopened port
    // alone: a close for client 7 does not touch a record that now holds client 8 on the same
    // server port.
    tZd_KestroWifi_TcpPortInfoTag* port = findPort([&](tZd_KestroWifi_TcpPortInfoTag* p) {
        return p->serverPort == serverPort && p->clientPort == clientPort;
    });
    if (port != nullptr) {
        lockPort(port);
        resetPort(port, keepData);
        unlockPort(port);
    }
    pthread_mutex_unlock(&table.mutex);
}

// An answer of the unsupported kind changes no port, as its numbers are not used.
void handleCloseReply(const tZd_WifiFrame_Reply* reply) {
    tZd_WifiFrame_TcpReply answer;
    zd_WifiFrame_DecodeTcpClose(reply, &answer);
    if (answer.kind == ZD_WIFI_TCP_REPLY_UNSUPPORTED) {
        logText("_Kestro_Wifi_ResponseTcpCloseConnection : no support command : len = %d\n",
                reply->length);
        return;
    }
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
               "_Kestro_Wifi_ResponseTcpCloseConnection : %s serverPort = %d , clientPort = %d\n",
               answer.kind == ZD_WIFI_TCP_REPLY_SUCCESS ? "success" : "failed", answer.serverPort,
               answer.clientPort);
    // A failed close resets the port just as a successful one does; the two differ only in the log
    // line. If no record has these numbers any more, nothing happens.
    handlePortClosed(answer.clientPort, answer.serverPort, false);
}

// Builds the packet before taking any lock, then hands it to the matching port's queue. The packet
// has one owner at a time: this function until it is linked, the queue afterwards.
void handleReceived(const tZd_WifiFrame_Reply* reply) {
    uint32_t clientPort = 0;
    uint32_t serverPort = 0;
    const uint8_t* data = nullptr;
    uint32_t n = 0;
    if (!zd_WifiFrame_DecodeTcpReceived(reply, &clientPort, &serverPort, &data, &n)) {
        logText("_Kestro_Wifi_ResponseTcpReadData : no support command - 2, len = %d\n",
                reply->length);
        return;
    }
    // Header and payload share one block, so a single free releases both.
    auto* packet =
        static_cast<tZd_KestroWifi_TcpPacketTag*>(malloc(sizeof(tZd_KestroWifi_TcpPacketTag) + n));
    if (packet == nullptr) {
        logText("_Kestro_Wifi_ResponseTcpReadData : memory create failed\n");
        return;
    }
    // The queued packet outlives this call, so it gets its own copy of the bytes.
    memcpy(packet->data, data, n);
    packet->offset = 0;
    packet->length = n;
    packet->next = nullptr;
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    tZd_KestroWifi_TcpPortInfoTag* port = findPort([&](tZd_KestroWifi_TcpPortInfoTag* p) {
        return p->serverPort == serverPort && p->clientPort == clientPort;
    });
    bool overflowed = false;
    if (port != nullptr) {
        lockPort(port);
        tZd_KestroWifi_TcpSystemControlTag* control = controlOf(port);
        // Comparing n with the room left avoids the wrap that buffered + n could have for a large
        // n. With a limit of 1000 and 900 buffered, 100 more bytes fit and 101 overflow. It relies
        // on buffered never being above the limit.
        overflowed = port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED &&
                     n > ZD_KESTRO_WIFI_TCP_READ_BUFFER_MAX - control->buffered;
        if (overflowed) {
            logText(
                "_Kestro_Wifi_ResponseTcpReadData : buffer full, serverPort = %d, "
                "clientPort = %d\n",
                serverPort, clientPort);
            // Dropping just this packet would leave a gap in the byte stream, so the whole
            // connection is given up and its close is queued below.
            resetPort(port, false);
        } else if (port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED) {
            // Every wait on received data waits for the first packet: only the packet that
            // ends an empty queue has anyone to wake.
            const bool wasEmpty = control->head == nullptr;
            // Packets are appended at the tail to keep the order of arrival. An empty queue has
            // both head and tail null, and then the packet becomes both.
            if (control->tail != nullptr) {
                control->tail->next = packet;
            } else {
                control->head = packet;
            }
            control->tail = packet;
            control->buffered += n;
            // The queue owns the packet now; null turns the free below into a no-op.
            packet = nullptr;
            if (wasEmpty) {
                wake(port);
            }
        }
        unlockPort(port);
    }
    pthread_mutex_unlock(&table.mutex);
    free(packet);  // not taken: no connected port for it, or no room
    // As in handleOpenReply, the close is queued once the locks are released.
    if (overflowed) {
        queueCloseOfDroppedConnection(clientPort, serverPort);
    }
}

}  // namespace

void zd_WifiTunnel_HandleReply(const tZd_WifiFrame_Reply* reply) {
    uint32_t clientPort = 0;
    uint32_t serverPort = 0;
    switch (reply->function) {
        case ZD_WIFI_FUNC_TCP_OPEN:
            handleOpenReply(reply);
            break;
        case ZD_WIFI_FUNC_TCP_CLOSE:
            handleCloseReply(reply);
            break;
        // A write's outcome is decided in sendData when its frames go to the USB bus, so the
        // dongle's own write answer changes nothing here.
        case ZD_WIFI_FUNC_TCP_WRITE:
        case ZD_WIFI_FUNC_TCP_NOTICE:
            break;
        case ZD_WIFI_FUNC_TCP_CLOSE_ALL:
            // The result is stored before the notify, so that whoever is woken reads the final
            // value and not the SENT that sendCloseAll left.
            _gp_TcpCloseAllConnection = zd_WifiFrame_DecodeResultSucceeded(reply)
                                            ? ZD_KESTRO_WIFI_RESULT_DONE
                                            : ZD_KESTRO_WIFI_RESULT_FAILED;
            zd_WifiLink_Notify(ZD_KESTRO_WIFI_RESPONSE_TCP_CLOSE_ALL);
            break;
        case ZD_WIFI_FUNC_TCP_RECEIVED:
            handleReceived(reply);
            break;
        case ZD_WIFI_FUNC_TCP_REMOTE_CLOSED:
            zd_WifiFrame_DecodeTcpRemoteClosed(reply, &clientPort, &serverPort);
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
                       "_Kestro_Wifi_ResponseTcpReportDisconnect : serverPort = %d, clientPort = "
                       "%d, %d\n",
                       serverPort, clientPort, reply->length);
            // Unlike a close reply, a remote close passes keepData as true to resetPort.
            handlePortClosed(clientPort, serverPort, true);
            break;
        default:
            logText("_Kestro_Wifi_ResponseTcpControl : undefined func = 0x%x \n", reply->function);
            break;
    }
}
