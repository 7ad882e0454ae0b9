// The host's entry points of the TCP tunnel through the dongle: open, close, write, the waits,
// reads, freeing a record, and close-all with its result. They change the port records and queue
// requests for the writer thread; the records, the lock order and the requests are described in
// wifi_tunnel_internal.h.
#include <stdlib.h>
#include <string.h>

#include "log/zd_log.h"
#include "util/zd_util.h"
#include "wifi/wifi_tunnel_internal.h"

using namespace wifi_tunnel;

namespace {

// Turns host calls into changes of a port record and queued requests, so a return of 0 from open
// or close says nothing yet about the dongle; the outcome is seen later through the connection
// state. The usual order is open, wait for connected, write and read, close, wait for
// disconnected, free. Received bytes sit in a packet list on the record, which the read calls
// drain even after the connection has ended. A write occupies the port until its write state
// leaves busy, so one write per port is outstanding at a time.
constexpr int64_t kConnectGraceMs = 1000;

// Logs the reason and returns false; the callers then answer with their own failure value: a
// bad-parameter error, -1, or 0 in the waits. It tests pointers only, so it cannot recognise a
// record that was already freed.
bool checkPort(tZd_KestroWifi_TcpPortInfoTag* port, const char* entry) {
    if (port == nullptr) {
        logText("zd_Kestro_Wifi_%s : pTcpPortInfo = NULL\n", entry);
        return false;
    }
    if (port->pSystemControl == nullptr) {
        logText("zd_Kestro_Wifi_%s : pTcpPortInfo->pSystemControl = NULL\n", entry);
        return false;
    }
    return true;
}

// Waits, with the port locked, until `done` holds or `msecs` have passed.
template <typename Done>
void waitFor(tZd_KestroWifi_TcpPortInfoTag* port, int64_t msecs, Done done) {
    // Zero or negative means poll: the caller tests the present state without sleeping.
    if (msecs <= 0) {
        return;
    }
    // One absolute deadline is fixed before the loop, so wake-ups meant for other waits do not
    // lengthen the total time. A wait of 250 ms passes 250000 microseconds.
    const int64_t deadline = zd_Util_GetWaitDeadline(msecs * 1000);
    while (!done() && zd_Util_ThreadCondTimedWait(&controlOf(port)->changed,
                                                  &controlOf(port)->mutex, deadline) == 0) {
    }
}

}  // namespace

extern "C" {

// Creates a record when `*ppTcpPortInfo` is null, otherwise reuses the given one. Once a new
// record is in the table it belongs to the caller, even if a later step fails, and has to go back
// through FreeTcpPortInfo.
int32_t zd_Kestro_Wifi_TcpOpenConnection(tZd_KestroWifi_TcpPortInfoTag** ppTcpPortInfo,
                                         uint32_t serverPort, uint32_t isClient,
                                         int64_t openTimeoutMsecs) {
    if (ppTcpPortInfo == nullptr) {
        logText("zd_Kestro_Wifi_TcpOpenConnection : pTcpPortInfo = NULL\n");
        return ZD_ERROR_BAD_PARAMETER;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = *ppTcpPortInfo;
    if (port != nullptr && port->pSystemControl == nullptr) {
        logText("zd_Kestro_Wifi_TcpOpenConnection : pTcpPortInfo->pSystemControl = NULL\n");
        return ZD_ERROR_BAD_PARAMETER;
    }
    if (port == nullptr) {
        port = createPort();
        if (port == nullptr) {
            logText(
                "zd_Kestro_Wifi_TcpOpenConnection : ppTcpPortInfo malloc failed, serverPort "
                "= %d\n",
                serverPort);
            return ZD_ERROR_OUT_OF_MEMORY;
        }
        if (!insertPort(port)) {
            logText(
                "zd_Kestro_Wifi_TcpOpenConnection : pstTcpSystemControl malloc failed, "
                "serverPort = %d\n",
                serverPort);
            // The record is in no table and no request refers to it yet, so it can be destroyed
            // directly instead of through its reference count.
            destroyPort(port);
            return ZD_ERROR_OUT_OF_MEMORY;
        }
        *ppTcpPortInfo = port;
    }
    // Allocated before the state changes, so running out of memory leaves an existing connection
    // as it was.
    TcpRequest* request = newRequest(port, 0);
    if (request == nullptr) {
        logText("zd_Kestro_Wifi_TcpOpenConnection : pInfo malloc failed, serverPort = %d\n",
                serverPort);
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    // The table lock too, because the reader matches replies by the server port.
    pthread_mutex_lock(&_gp_stTcpHidControl.mutex);
    lockPort(port);
    // A repeated open succeeds without a second request, and the new server port, role and timeout
    // are ignored.
    if (port->connectState == ZD_KESTRO_WIFI_TCP_OPENING ||
        port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED) {
        unlockPort(port);
        pthread_mutex_unlock(&_gp_stTcpHidControl.mutex);
        free(request);
        return 0;
    }
    // A port that is still closing starts afresh: its old client port belongs to the close.
    port->connectState = ZD_KESTRO_WIFI_TCP_OPENING;
    port->clientPort = 0;
    // Bytes left from the previous connection must not be read as data of the new one.
    discardPackets(controlOf(port));
    port->isClient = isClient;
    port->serverPort = serverPort;
    port->openTimeoutMsecs = static_cast<uint32_t>(openTimeoutMsecs);
    unlockPort(port);
    pthread_mutex_unlock(&_gp_stTcpHidControl.mutex);

    request->serverPort = serverPort;
    request->isClient = isClient != 0 ? 1 : 0;
    // The call still returns 0 when queueing fails. The port goes back to closed and is woken, so
    // TcpWaitForConnected ends at once with 0 instead of sitting out its timeout.
    if (queueRequest(ZD_WIFI_MSG_TCP_OPEN_CONNECTION, request, ZD_WIFI_PRIORITY_CONTROL) != 0) {
        lockPort(port);
        port->connectState = ZD_KESTRO_WIFI_TCP_CLOSED;
        wake(port);
        unlockPort(port);
    }
    return 0;
}

// Starts the close and returns; TcpWaitForDisconnected tells when the port is closed. Returns 0
// also when there was nothing to close.
int32_t zd_Kestro_Wifi_TcpCloseConnection(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo) {
    if (!checkPort(pTcpPortInfo, "TcpCloseConnection")) {
        return ZD_ERROR_BAD_PARAMETER;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = pTcpPortInfo;
    TcpRequest* request = newRequest(port, 0);
    if (request == nullptr) {
        logText("zd_Kestro_Wifi_TcpCloseConnection : pInfo malloc failed\n");
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    lockPort(port);
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
               "zd_Kestro_Wifi_TcpCloseConnection : serverPort = %d, clientPort = %d, %d\n",
               port->serverPort, port->clientPort, port->connectState);
    // Relies on the order of the state constants: a state that compares below OPENING needs no
    // close request.
    if (port->connectState < ZD_KESTRO_WIFI_TCP_OPENING) {
        unlockPort(port);
        free(request);
        return 0;
    }
    port->connectState = ZD_KESTRO_WIFI_TCP_CLOSING;
    request->clientPort = port->clientPort;
    request->serverPort = port->serverPort;
    // Behind a write still queued for the port, at the write's priority (equal priorities are
    // served in order of arrival): the close must not reach the dongle before the data.
    uint32_t priority = ZD_WIFI_PRIORITY_CONTROL;
    if (controlOf(port)->writeState == kWriteBusy) {
        priority = writePriority(port->serverPort);
    }
    unlockPort(port);
    // Copied out because queueRequest takes over the request and frees it on failure, so its
    // fields cannot be read afterwards.
    const uint32_t clientPort = request->clientPort;
    if (queueRequest(ZD_WIFI_MSG_TCP_CLOSE_CONNECTION, request, priority) != 0) {
        lockPort(port);
        // The lock was released while queueing, so the host may have reopened the port. A reopen
        // sets OPENING and client port 0, the test fails, and the new connection is left alone.
        if (port->connectState == ZD_KESTRO_WIFI_TCP_CLOSING && port->clientPort == clientPort) {
            resetPort(port, false);
        }
        unlockPort(port);
    }
    return 0;
}

// Returns the number of bytes taken, which may be less than `dataLen`; 0 when the previous write
// is still busy at the timeout or there is nothing to send; -1 on failure. The bytes are copied,
// so the caller may reuse its buffer at once. A positive result means queued, not delivered.
int32_t zd_Kestro_Wifi_TcpWriteData(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                    const uint8_t* pData, uint32_t dataLen, int64_t timeoutMsecs) {
    if (!checkPort(pTcpPortInfo, "TcpWriteData")) {
        return -1;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = pTcpPortInfo;
    tZd_KestroWifi_TcpSystemControlTag* control = controlOf(port);
    lockPort(port);
    if (port->connectState != ZD_KESTRO_WIFI_TCP_CONNECTED) {
        logText("zd_Kestro_Wifi_TcpWriteData : serverPort = %d no connected \n", port->serverPort);
        unlockPort(port);
        return -1;
    }
    // Sleeping in the wait releases the port lock, so the connection test above may be out of date
    // afterwards; it is repeated before the write is claimed.
    waitFor(port, timeoutMsecs, [&] { return control->writeState != kWriteBusy; });
    const int32_t writeState = control->writeState;
    // Remembered to recognise the connection later: a close and reopen during the unlocked stretch
    // can leave the port connected again under another client port.
    const uint32_t clientPort = port->clientPort;
    const uint32_t serverPort = port->serverPort;
    unlockPort(port);
    if (writeState == kWriteBusy) {
        return 0;
    }
    if (writeState == kWriteFailed) {
        logText("zd_Kestro_Wifi_TcpWriteData : serverPort = %d last write failed \n", serverPort);
        return -1;
    }
    // Tested before the length, so a null buffer gives -1 even with length 0.
    if (pData == nullptr) {
        logText("zd_Kestro_Wifi_TcpWriteData : data info error, dataLen = %d, pData = 0x%x\n",
                dataLen, 0);
        return -1;
    }
    if (dataLen == 0) {
        return 0;
    }
    // A request carries at most ZD_KESTRO_WIFI_TCP_WRITE_MAX bytes. With one byte more than that,
    // the call returns the maximum and the caller has to offer the last byte again.
    const uint32_t accepted =
        dataLen < ZD_KESTRO_WIFI_TCP_WRITE_MAX ? dataLen : ZD_KESTRO_WIFI_TCP_WRITE_MAX;
    TcpRequest* request = newRequest(port, accepted);
    if (request == nullptr) {
        logText("zd_Kestro_Wifi_TcpWriteData : pInfo malloc failed\n");
        return -1;
    }
    request->clientPort = clientPort;
    request->serverPort = serverPort;
    memcpy(request->data, pData, accepted);

    // Second look, since allocation and copying ran unlocked. Of two threads that both saw idle,
    // the first sets busy here; the other finds busy, frees its request and returns 0, as if its
    // wait had timed out.
    lockPort(port);
    const int32_t stateNow = control->writeState;
    const bool stillConnected =
        port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED && port->clientPort == clientPort;
    if (stateNow == kWriteIdle && stillConnected) {
        control->writeState = kWriteBusy;
    }
    unlockPort(port);
    if (stateNow != kWriteIdle || !stillConnected) {
        free(request);
        return stateNow == kWriteBusy && stillConnected ? 0 : -1;
    }
    if (queueRequest(ZD_WIFI_MSG_TCP_WRITE_DATA, request, writePriority(serverPort)) != 0) {
        lockPort(port);
        // Nothing was queued that could end the busy state, so it is undone here; otherwise later
        // writes would keep finding the port busy.
        control->writeState = kWriteIdle;
        wake(port);
        unlockPort(port);
        return -1;
    }
    return static_cast<int32_t>(accepted);
}

int32_t zd_Kestro_Wifi_TcpWaitForConnected(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                           int64_t msecs) {
    if (!checkPort(pTcpPortInfo, "TcpWaitForConnected")) {
        return 0;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = pTcpPortInfo;
    lockPort(port);
    // The grace is added before the test for a zero wait, so `msecs` 0 still waits up to 1000 ms
    // and 5000 waits up to 6000. Any state other than OPENING ends the wait, so a failed open is
    // reported early.
    waitFor(port, msecs + kConnectGraceMs,
            [&] { return port->connectState != ZD_KESTRO_WIFI_TCP_OPENING; });
    const bool connected = port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED;
    unlockPort(port);
    return connected ? 1 : 0;
}

int32_t zd_Kestro_Wifi_TcpWaitForDisconnected(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                              int64_t msecs) {
    if (!checkPort(pTcpPortInfo, "TcpWaitForDisconnected")) {
        return 0;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = pTcpPortInfo;
    lockPort(port);
    // CLOSING does not count as disconnected; the wait goes on until the state is CLOSED.
    waitFor(port, msecs, [&] { return port->connectState == ZD_KESTRO_WIFI_TCP_CLOSED; });
    const bool closed = port->connectState == ZD_KESTRO_WIFI_TCP_CLOSED;
    unlockPort(port);
    return closed ? 1 : 0;
}

int32_t zd_Kestro_Wifi_TcpWaitForReadReady(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo,
                                           int64_t msecs) {
    if (!checkPort(pTcpPortInfo, "TcpWaitForReadReady")) {
        return 0;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = pTcpPortInfo;
    tZd_KestroWifi_TcpSystemControlTag* control = controlOf(port);
    lockPort(port);
    // Leaving CONNECTED also ends the wait, since a reader would otherwise sleep through a
    // disconnect. The result depends on data alone: packets left after a close still give 1.
    waitFor(port, msecs, [&] {
        return control->head != nullptr || port->connectState != ZD_KESTRO_WIFI_TCP_CONNECTED;
    });
    const bool ready = control->head != nullptr;
    unlockPort(port);
    return ready ? 1 : 0;
}

// Adds up the unread part of each packet: one of 100 bytes with 30 read and an untouched one of 50
// give 120. Returns -1 only when the port is not connected and nothing is left, so the host can
// drain the rest first.
int32_t zd_Kestro_Wifi_TcpReadDataBytesAvailable(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo) {
    if (!checkPort(pTcpPortInfo, "TcpReadDataBytesAvailable")) {
        return -1;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = pTcpPortInfo;
    lockPort(port);
    int64_t available = 0;
    for (const tZd_KestroWifi_TcpPacketTag* p = controlOf(port)->head; p != nullptr; p = p->next) {
        available += p->length - p->offset;
    }
    const bool connected = port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED;
    unlockPort(port);
    if (!connected && available == 0) {
        logText("zd_Kestro_Wifi_TcpReadDataBytesAvailable : serverPort = %d no connected\n",
                port->serverPort);
        return -1;
    }
    // The sum is 64 bits wide and is capped to fit the return type.
    return available < INT32_MAX ? static_cast<int32_t>(available) : INT32_MAX;
}

// Copies what is there without waiting. Returns 0 when the port is connected but empty, or when
// the buffer is null or has no room.
int32_t zd_Kestro_Wifi_TcpReadData(tZd_KestroWifi_TcpPortInfoTag* pTcpPortInfo, uint8_t* pBuf,
                                   uint32_t bufLen) {
    if (!checkPort(pTcpPortInfo, "TcpReadData")) {
        return -1;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = pTcpPortInfo;
    tZd_KestroWifi_TcpSystemControlTag* control = controlOf(port);
    lockPort(port);
    if (control->head == nullptr && port->connectState != ZD_KESTRO_WIFI_TCP_CONNECTED) {
        unlockPort(port);
        logText("zd_Kestro_Wifi_TcpReadData : serverPort = %d no connected \n", port->serverPort);
        return -1;
    }
    uint32_t copied = 0;
    const uint32_t wanted = pBuf != nullptr ? (bufLen < INT32_MAX ? bufLen : INT32_MAX) : 0;
    // Packets may be split across reads. With packets of 100 and 50 bytes and a buffer of 120, the
    // first is copied and freed, the second gives 20 and stays at the head with offset 20, and the
    // next read starts there.
    while (copied < wanted && control->head != nullptr) {
        tZd_KestroWifi_TcpPacketTag* packet = control->head;
        const uint32_t rest = packet->length - packet->offset;
        const uint32_t take = rest <= wanted - copied ? rest : wanted - copied;
        memcpy(pBuf + copied, packet->data + packet->offset, take);
        copied += take;
        packet->offset += take;
        control->buffered -= take;
        if (packet->offset == packet->length) {
            control->head = packet->next;
            // The tail still points to the packet freed below, so it has to be cleared together
            // with the head.
            if (control->head == nullptr) {
                control->tail = nullptr;
            }
            free(packet);
        }
    }
    unlockPort(port);
    return static_cast<int32_t>(copied);
}

int32_t zd_Kestro_Wifi_FreeTcpPortInfo(tZd_KestroWifi_TcpPortInfoTag** ppTcpPortInfo) {
    if (ppTcpPortInfo == nullptr || !checkPort(*ppTcpPortInfo, "FreeTcpPortInfo")) {
        return ZD_ERROR_BAD_PARAMETER;
    }
    tZd_KestroWifi_TcpPortInfoTag* port = *ppTcpPortInfo;
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    // The slot is cleared only if it still holds this very record, so the live count drops once
    // and another record's slot is not touched.
    if (port->index < table.capacity && table.slots[port->index] == port) {
        table.slots[port->index] = nullptr;
        table.live -= 1;
    }
    lockPort(port);
    // Set under the port lock, so code that handles a remaining request can see that the host has
    // let go.
    controlOf(port)->removed = true;
    discardPackets(controlOf(port));
    wake(port);
    unlockPort(port);
    pthread_mutex_unlock(&table.mutex);
    // Comes after both unlocks because the last reference destroys the mutex along with the
    // record.
    releasePort(port);
    *ppTcpPortInfo = nullptr;
    return 0;
}

// Returns 0 even when the message cannot be queued; that failure shows only in the value read by
// zd_Kestro_Wifi_ResponseTcpCloseAllConnection.
int32_t zd_Kestro_Wifi_TcpCloseAllConnection(void) {
    if (_Kestro_Wifi_SendSelfMsg(ZD_WIFI_MSG_TCP_CLOSE_ALL_CONNECTION, nullptr,
                                 ZD_WIFI_PRIORITY_NORMAL) != 0) {
        _gp_TcpCloseAllConnection = ZD_KESTRO_WIFI_RESULT_FAILED;
    }
    return 0;
}

// Reads an atomic, so it needs no lock and does not wait for a close-all in progress.
int32_t zd_Kestro_Wifi_ResponseTcpCloseAllConnection(void) {
    return _gp_TcpCloseAllConnection;
}

}  // extern "C"
