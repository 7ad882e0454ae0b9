// The TCP tunnel through the dongle (family 0x02): port records, the port table, the calls of
// the host and how the dongle's TCP replies change the ports.
//
// Each port record has one lock over everything that changes (state, client port, write state,
// received data) and one condition that is broadcast on every change a wait can be waiting for
// (received data: its first packet), so every wait re-checks its own predicate until its
// deadline and no wake-up is lost. Lock order: the port-table lock,
// then a port's lock. No port lock is held while a request is queued (the queue may block until
// the writer, which takes port locks, has made room).
//
// A record is reference-counted: the host holds one reference until FreeTcpPortInfo, and each
// queued request holds one until the writer is done with it, so a record freed by the host while
// requests for it wait in the queue is released only after the last of them.
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <atomic>
#include <new>

#include "log/zd_log.h"
#include "util/zd_util.h"
#include "wifi/wifi_link.h"

struct tZd_KestroWifi_TcpPacketTag {
    uint32_t offset;  // bytes already read
    uint32_t length;
    tZd_KestroWifi_TcpPacketTag* next;
    uint8_t data[];
};

struct tZd_KestroWifi_TcpSystemControlTag {
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    int32_t writeState;  // 0 idle, 1 a write is queued or being sent, 2 the last write failed
    bool removed;        // freed by the host; only queued requests still hold it
    tZd_KestroWifi_TcpPacketTag* head;
    tZd_KestroWifi_TcpPacketTag* tail;
    uint32_t buffered;  // received bytes not yet read, at most ZD_KESTRO_WIFI_TCP_READ_BUFFER_MAX
    std::atomic<int32_t> references;
};

namespace {

constexpr uint32_t kTableInitialCapacity = 20;
constexpr uint32_t kTableGrowth = 10;
constexpr int64_t kConnectGraceMs = 1000;
constexpr uint32_t kFastPorts[] = {20121, 20126, 20127, 20128, 20140};

enum WriteState { kWriteIdle = 0, kWriteBusy = 1, kWriteFailed = 2 };

struct PortTable {
    tZd_KestroWifi_TcpPortInfoTag** slots = nullptr;
    uint32_t live = 0;  // records in the table
    uint32_t used = 0;  // slots handed out so far
    uint32_t capacity = 0;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
};
PortTable _gp_stTcpHidControl;

std::atomic<int32_t> _gp_TcpCloseAllConnection{ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED};

// A queued open, close or write.
struct TcpRequest {
    tZd_KestroWifi_TcpPortInfoTag* port;
    uint32_t clientPort;
    uint32_t serverPort;
    uint32_t isClient;
    uint32_t dataLen;
    uint8_t data[];
};

void logText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s", text);
}

tZd_KestroWifi_TcpSystemControlTag* controlOf(tZd_KestroWifi_TcpPortInfoTag* port) {
    return port->pSystemControl;
}

void lockPort(tZd_KestroWifi_TcpPortInfoTag* port) {
    pthread_mutex_lock(&controlOf(port)->mutex);
}

void unlockPort(tZd_KestroWifi_TcpPortInfoTag* port) {
    pthread_mutex_unlock(&controlOf(port)->mutex);
}

void wake(tZd_KestroWifi_TcpPortInfoTag* port) {
    pthread_cond_broadcast(&controlOf(port)->changed);
}

// Drops received data; call with the port locked.
void discardPackets(tZd_KestroWifi_TcpSystemControlTag* control) {
    while (control->head != nullptr) {
        tZd_KestroWifi_TcpPacketTag* next = control->head->next;
        free(control->head);
        control->head = next;
    }
    control->tail = nullptr;
    control->buffered = 0;
}

void destroyPort(tZd_KestroWifi_TcpPortInfoTag* port) {
    tZd_KestroWifi_TcpSystemControlTag* control = controlOf(port);
    discardPackets(control);
    pthread_cond_destroy(&control->changed);
    pthread_mutex_destroy(&control->mutex);
    control->~tZd_KestroWifi_TcpSystemControlTag();
    free(control);
    free(port);
}

// A request without port (a close for a connection no record wants) holds nothing.
void holdPort(tZd_KestroWifi_TcpPortInfoTag* port) {
    if (port != nullptr) {
        controlOf(port)->references.fetch_add(1);
    }
}

void releasePort(tZd_KestroWifi_TcpPortInfoTag* port) {
    if (port != nullptr && controlOf(port)->references.fetch_sub(1) == 1) {
        destroyPort(port);
    }
}

tZd_KestroWifi_TcpPortInfoTag* createPort() {
    auto* port = static_cast<tZd_KestroWifi_TcpPortInfoTag*>(
        calloc(1, sizeof(tZd_KestroWifi_TcpPortInfoTag)));
    if (port == nullptr) {
        return nullptr;
    }
    void* memory = calloc(1, sizeof(tZd_KestroWifi_TcpSystemControlTag));
    if (memory == nullptr) {
        free(port);
        return nullptr;
    }
    auto* control = new (memory) tZd_KestroWifi_TcpSystemControlTag{};
    control->references = 1;  // the host's
    if (zd_Util_ThreadLockInitialize(&control->mutex) != 0) {
        control->~tZd_KestroWifi_TcpSystemControlTag();
        free(control);
        free(port);
        return nullptr;
    }
    if (zd_Util_ThreadLockCondInitialize(&control->changed) != 0) {
        pthread_mutex_destroy(&control->mutex);
        control->~tZd_KestroWifi_TcpSystemControlTag();
        free(control);
        free(port);
        return nullptr;
    }
    port->pSystemControl = control;
    return port;
}

// Puts a record into the first free slot, growing the table by ten slots when it is full.
bool insertPort(tZd_KestroWifi_TcpPortInfoTag* port) {
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    uint32_t slot = table.used;
    if (table.live < table.used) {
        for (slot = 0; slot < table.used && table.slots[slot] != nullptr; ++slot) {
        }
    } else if (table.used == table.capacity) {
        auto* grown = static_cast<tZd_KestroWifi_TcpPortInfoTag**>(realloc(
            table.slots, (table.capacity + kTableGrowth) * sizeof(tZd_KestroWifi_TcpPortInfoTag*)));
        if (grown == nullptr) {
            pthread_mutex_unlock(&table.mutex);
            return false;
        }
        memset(grown + table.capacity, 0, kTableGrowth * sizeof(tZd_KestroWifi_TcpPortInfoTag*));
        table.slots = grown;
        table.capacity += kTableGrowth;
    }
    table.slots[slot] = port;
    port->index = slot;
    table.live += 1;
    if (slot == table.used) {
        table.used += 1;
    }
    pthread_mutex_unlock(&table.mutex);
    return true;
}

// Finds the first record in slot order that `matches`; call with the table locked.
template <typename Match>
tZd_KestroWifi_TcpPortInfoTag* findPort(Match matches) {
    PortTable& table = _gp_stTcpHidControl;
    for (uint32_t i = 0; i < table.capacity; ++i) {
        if (table.slots[i] != nullptr && matches(table.slots[i])) {
            return table.slots[i];
        }
    }
    return nullptr;
}

// Queues a request that holds a reference on its port; false (reference dropped) on failure.
int32_t queueRequest(int32_t msgType, TcpRequest* request, uint32_t priority) {
    holdPort(request->port);
    const int32_t result = _Kestro_Wifi_SendSelfMsg(msgType, request, priority);
    if (result != 0) {
        releasePort(request->port);
        free(request);
    }
    return result;
}

void finishRequest(TcpRequest* request) {
    releasePort(request->port);
    free(request);
}

TcpRequest* newRequest(tZd_KestroWifi_TcpPortInfoTag* port, uint32_t dataLen) {
    auto* request = static_cast<TcpRequest*>(malloc(sizeof(TcpRequest) + dataLen));
    if (request != nullptr) {
        memset(request, 0, sizeof(TcpRequest));
        request->port = port;
        request->dataLen = dataLen;
    }
    return request;
}

uint32_t writePriority(uint32_t serverPort) {
    for (uint32_t fast : kFastPorts) {
        if (serverPort == fast) {
            return ZD_WIFI_PRIORITY_TCP_FAST_PORT;
        }
    }
    return ZD_WIFI_PRIORITY_NORMAL;
}

// Back to closed; `keepData` keeps what was received before a remote close readable.
void resetPort(tZd_KestroWifi_TcpPortInfoTag* port, bool keepData) {
    port->clientPort = 0;
    port->connectState = ZD_KESTRO_WIFI_TCP_CLOSED;
    if (!keepData) {
        discardPackets(controlOf(port));
    }
    wake(port);
}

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
    if (msecs <= 0) {
        return;
    }
    const int64_t deadline = zd_Util_GetWaitDeadline(msecs * 1000);
    while (!done() && zd_Util_ThreadCondTimedWait(&controlOf(port)->changed,
                                                  &controlOf(port)->mutex, deadline) == 0) {
    }
}

// ---- writer ----

void sendOpen(TcpRequest* request) {
    tZd_KestroWifi_TcpPortInfoTag* port = request->port;
    lockPort(port);
    const bool removed = controlOf(port)->removed;
    const uint32_t timeout = port->openTimeoutMsecs;
    unlockPort(port);
    if (removed) {
        return;
    }
    tZd_WifiWriteResult written = ZD_WIFI_WRITE_FAILED;
    if (zd_WifiFrame_EncodeTcpOpen(_Kestro_Wifi_WriteBuffer(), request->serverPort,
                                   request->isClient, timeout) != ZD_WIFI_FRAME_OK) {
        logText("_Kestro_Wifi_SendTcpOpenConnection : parameter failed, serverPort = %d\n",
                request->serverPort);
    } else {
        written = _Kestro_Wifi_WriteUsbBus(_Kestro_Wifi_WriteBuffer());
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
        if (port->connectState == ZD_KESTRO_WIFI_TCP_OPENING) {
            port->connectState = ZD_KESTRO_WIFI_TCP_CLOSED;
            wake(port);
        }
        unlockPort(port);
    }
}

void sendClose(TcpRequest* request) {
    tZd_KestroWifi_TcpPortInfoTag* port = request->port;
    if (port == nullptr) {
        if (zd_WifiFrame_EncodeTcpClose(_Kestro_Wifi_WriteBuffer(), request->clientPort,
                                        request->serverPort) == ZD_WIFI_FRAME_OK) {
            _Kestro_Wifi_WriteUsbBus(_Kestro_Wifi_WriteBuffer());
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
    if (!removed && state == ZD_KESTRO_WIFI_TCP_CLOSED) {
        logText(
            "_Kestro_Wifi_SendTcpCloseConnection : -2- connectState = %d, clientPort = %d, "
            "%d, serverPort = %d, %d\n",
            state, request->clientPort, clientPort, request->serverPort, serverPort);
        return;
    }
    tZd_WifiWriteResult written = ZD_WIFI_WRITE_FAILED;
    if (zd_WifiFrame_EncodeTcpClose(_Kestro_Wifi_WriteBuffer(), request->clientPort,
                                    request->serverPort) != ZD_WIFI_FRAME_OK) {
        logText(
            "_Kestro_Wifi_SendTcpCloseConnection : parameter failed, clientPort = %d, "
            "serverPort = %d\n",
            request->clientPort, request->serverPort);
    } else {
        written = _Kestro_Wifi_WriteUsbBus(_Kestro_Wifi_WriteBuffer());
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
            resetPort(port, false);
        }
        unlockPort(port);
    }
}

void sendData(TcpRequest* request) {
    tZd_KestroWifi_TcpPortInfoTag* port = request->port;
    uint32_t offset = 0;
    while (offset < request->dataLen) {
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
        const uint32_t chunk = request->dataLen - offset < ZD_WIFI_FRAME_TCP_CHUNK_MAX
                                   ? request->dataLen - offset
                                   : ZD_WIFI_FRAME_TCP_CHUNK_MAX;
        if (zd_WifiFrame_EncodeTcpWrite(_Kestro_Wifi_WriteBuffer(), request->clientPort,
                                        request->serverPort, request->data + offset,
                                        chunk) != ZD_WIFI_FRAME_OK) {
            logText(
                "_Kestro_Wifi_SendTcpWriteData : parameter failed, clientPort = %d, "
                "serverPort = %d\n",
                request->clientPort, request->serverPort);
            break;
        }
        const tZd_WifiWriteResult written = _Kestro_Wifi_WriteUsbBus(_Kestro_Wifi_WriteBuffer());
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
    zd_WifiFrame_EncodeEmpty(_Kestro_Wifi_WriteBuffer(), ZD_WIFI_FAMILY_TCP_CONTROL,
                             ZD_WIFI_FUNC_TCP_CLOSE_ALL);
    _gp_TcpCloseAllConnection = ZD_KESTRO_WIFI_RESULT_SENT;
    if (_Kestro_Wifi_WriteUsbBus(_Kestro_Wifi_WriteBuffer()) != ZD_WIFI_WRITE_SENT) {
        logText("_Kestro_Wifi_SendTcpCloseAllConnection : send failed \n");
        _gp_TcpCloseAllConnection = ZD_KESTRO_WIFI_RESULT_FAILED;
        _Kestro_Wifi_Notify(ZD_KESTRO_WIFI_RESPONSE_TCP_CLOSE_ALL);
    }
}

// ---- reader ----

// Closes a connection on the dongle's side that no port record keeps any more.
void queueCloseOfDroppedConnection(uint32_t clientPort, uint32_t serverPort) {
    if (TcpRequest* close = newRequest(nullptr, 0)) {
        close->clientPort = clientPort;
        close->serverPort = serverPort;
        queueRequest(ZD_WIFI_MSG_TCP_CLOSE_CONNECTION, close, ZD_WIFI_PRIORITY_CONTROL);
    }
}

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
    tZd_KestroWifi_TcpPortInfoTag* port = findPort([&](tZd_KestroWifi_TcpPortInfoTag* p) {
        return p->serverPort == answer.serverPort && p->clientPort == 0 &&
               (p->connectState == ZD_KESTRO_WIFI_TCP_OPENING ||
                p->connectState == ZD_KESTRO_WIFI_TCP_CLOSING);
    });
    // A connection that no record wants any more (closed while opening, or freed) is closed
    // again, so that the dongle does not keep it open for ever.
    const bool unwanted = answer.kind == ZD_WIFI_TCP_REPLY_SUCCESS &&
                          (port == nullptr || port->connectState == ZD_KESTRO_WIFI_TCP_CLOSING);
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
        wake(port);
        unlockPort(port);
    }
    pthread_mutex_unlock(&table.mutex);
    if (unwanted) {
        queueCloseOfDroppedConnection(answer.clientPort, answer.serverPort);
    }
}

// Close reply or remote close: the port with both numbers goes back to closed.
void handlePortClosed(uint32_t clientPort, uint32_t serverPort, bool keepData) {
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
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
    handlePortClosed(answer.clientPort, answer.serverPort, false);
}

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
    auto* packet =
        static_cast<tZd_KestroWifi_TcpPacketTag*>(malloc(sizeof(tZd_KestroWifi_TcpPacketTag) + n));
    if (packet == nullptr) {
        logText("_Kestro_Wifi_ResponseTcpReadData : memory create failed\n");
        return;
    }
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
        overflowed = port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED &&
                     n > ZD_KESTRO_WIFI_TCP_READ_BUFFER_MAX - control->buffered;
        if (overflowed) {
            logText(
                "_Kestro_Wifi_ResponseTcpReadData : buffer full, serverPort = %d, "
                "clientPort = %d\n",
                serverPort, clientPort);
            resetPort(port, false);
        } else if (port->connectState == ZD_KESTRO_WIFI_TCP_CONNECTED) {
            // Every wait on received data waits for the first packet: only the packet that
            // ends an empty queue has anyone to wake.
            const bool wasEmpty = control->head == nullptr;
            if (control->tail != nullptr) {
                control->tail->next = packet;
            } else {
                control->head = packet;
            }
            control->tail = packet;
            control->buffered += n;
            packet = nullptr;
            if (wasEmpty) {
                wake(port);
            }
        }
        unlockPort(port);
    }
    pthread_mutex_unlock(&table.mutex);
    free(packet);  // not taken: no connected port for it, or no room
    if (overflowed) {
        queueCloseOfDroppedConnection(clientPort, serverPort);
    }
}

}  // namespace

int32_t zd_WifiTunnel_Init(void) {
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    table.slots = static_cast<tZd_KestroWifi_TcpPortInfoTag**>(
        calloc(kTableInitialCapacity, sizeof(tZd_KestroWifi_TcpPortInfoTag*)));
    table.capacity = table.slots != nullptr ? kTableInitialCapacity : 0;
    table.live = 0;
    table.used = 0;
    pthread_mutex_unlock(&table.mutex);
    _gp_TcpCloseAllConnection = ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED;
    return table.slots != nullptr ? 0 : ZD_ERROR_OUT_OF_MEMORY;
}

void zd_WifiTunnel_Release(void) {
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    for (uint32_t i = 0; i < table.capacity; ++i) {
        if (table.slots[i] != nullptr) {
            destroyPort(table.slots[i]);
        }
    }
    free(table.slots);
    table.slots = nullptr;
    table.capacity = table.live = table.used = 0;
    pthread_mutex_unlock(&table.mutex);
}

void zd_WifiTunnel_LinkOpened(void) {
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    for (uint32_t i = 0; i < table.capacity; ++i) {
        if (tZd_KestroWifi_TcpPortInfoTag* port = table.slots[i]) {
            lockPort(port);
            resetPort(port, false);
            unlockPort(port);
        }
    }
    pthread_mutex_unlock(&table.mutex);
}

void zd_WifiTunnel_Send(int32_t msgType, void* pInfo) {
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
    finishRequest(request);
}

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
        case ZD_WIFI_FUNC_TCP_WRITE:
        case ZD_WIFI_FUNC_TCP_NOTICE:
            break;
        case ZD_WIFI_FUNC_TCP_CLOSE_ALL:
            _gp_TcpCloseAllConnection = zd_WifiFrame_DecodeResultSucceeded(reply)
                                            ? ZD_KESTRO_WIFI_RESULT_DONE
                                            : ZD_KESTRO_WIFI_RESULT_FAILED;
            _Kestro_Wifi_Notify(ZD_KESTRO_WIFI_RESPONSE_TCP_CLOSE_ALL);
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
            handlePortClosed(clientPort, serverPort, true);
            break;
        default:
            logText("_Kestro_Wifi_ResponseTcpControl : undefined func = 0x%x \n", reply->function);
            break;
    }
}

extern "C" {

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
            destroyPort(port);
            return ZD_ERROR_OUT_OF_MEMORY;
        }
        *ppTcpPortInfo = port;
    }
    TcpRequest* request = newRequest(port, 0);
    if (request == nullptr) {
        logText("zd_Kestro_Wifi_TcpOpenConnection : pInfo malloc failed, serverPort = %d\n",
                serverPort);
        return ZD_ERROR_OUT_OF_MEMORY;
    }
    // The table lock too, because the reader matches replies by the server port.
    pthread_mutex_lock(&_gp_stTcpHidControl.mutex);
    lockPort(port);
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
    discardPackets(controlOf(port));
    port->isClient = isClient;
    port->serverPort = serverPort;
    port->openTimeoutMsecs = static_cast<uint32_t>(openTimeoutMsecs);
    unlockPort(port);
    pthread_mutex_unlock(&_gp_stTcpHidControl.mutex);

    request->serverPort = serverPort;
    request->isClient = isClient != 0 ? 1 : 0;
    if (queueRequest(ZD_WIFI_MSG_TCP_OPEN_CONNECTION, request, ZD_WIFI_PRIORITY_CONTROL) != 0) {
        lockPort(port);
        port->connectState = ZD_KESTRO_WIFI_TCP_CLOSED;
        wake(port);
        unlockPort(port);
    }
    return 0;
}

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
    const uint32_t priority = controlOf(port)->writeState == kWriteBusy
                                  ? writePriority(port->serverPort)
                                  : ZD_WIFI_PRIORITY_CONTROL;
    unlockPort(port);
    const uint32_t clientPort = request->clientPort;
    if (queueRequest(ZD_WIFI_MSG_TCP_CLOSE_CONNECTION, request, priority) != 0) {
        lockPort(port);
        if (port->connectState == ZD_KESTRO_WIFI_TCP_CLOSING && port->clientPort == clientPort) {
            resetPort(port, false);
        }
        unlockPort(port);
    }
    return 0;
}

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
    waitFor(port, timeoutMsecs, [&] { return control->writeState != kWriteBusy; });
    const int32_t writeState = control->writeState;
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
    if (pData == nullptr) {
        logText("zd_Kestro_Wifi_TcpWriteData : data info error, dataLen = %d, pData = 0x%x\n",
                dataLen, 0);
        return -1;
    }
    if (dataLen == 0) {
        return 0;
    }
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
    waitFor(port, msecs, [&] {
        return control->head != nullptr || port->connectState != ZD_KESTRO_WIFI_TCP_CONNECTED;
    });
    const bool ready = control->head != nullptr;
    unlockPort(port);
    return ready ? 1 : 0;
}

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
    return available < INT32_MAX ? static_cast<int32_t>(available) : INT32_MAX;
}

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
    if (port->index < table.capacity && table.slots[port->index] == port) {
        table.slots[port->index] = nullptr;
        table.live -= 1;
    }
    lockPort(port);
    controlOf(port)->removed = true;
    discardPackets(controlOf(port));
    wake(port);
    unlockPort(port);
    pthread_mutex_unlock(&table.mutex);
    releasePort(port);
    *ppTcpPortInfo = nullptr;
    return 0;
}

int32_t zd_Kestro_Wifi_TcpCloseAllConnection(void) {
    if (_Kestro_Wifi_SendSelfMsg(ZD_WIFI_MSG_TCP_CLOSE_ALL_CONNECTION, nullptr,
                                 ZD_WIFI_PRIORITY_NORMAL) != 0) {
        _gp_TcpCloseAllConnection = ZD_KESTRO_WIFI_RESULT_FAILED;
    }
    return 0;
}

int32_t zd_Kestro_Wifi_ResponseTcpCloseAllConnection(void) {
    return _gp_TcpCloseAllConnection;
}

}  // extern "C"
