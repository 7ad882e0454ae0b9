// What the parts of the TCP tunnel through the dongle (family 0x02) share: the port records,
// the port table, the queued requests and the helpers over them. The host's entry points
// (wifi_tunnel.cpp) change ports and queue requests, the writer thread sends them
// (wifi_tunnel_requests.cpp), the reader thread applies the dongle's replies
// (wifi_tunnel_replies.cpp); the records and the table are kept in wifi_tunnel_ports.cpp.
//
// Each port record has one lock over everything that changes (state, client port, write state,
// received data) and one condition that is broadcast on every change a wait can be waiting for
// (received data: its first packet), so every wait re-checks its own predicate until its
// deadline and no wake-up is lost. Lock order: the port-table lock, then a port's lock. No port
// lock is held while a request is queued (the queue may block until the writer, which takes port
// locks, has made room).
//
// A record is reference-counted: the host holds one reference until FreeTcpPortInfo, and each
// queued request holds one until the writer is done with it, so a record freed by the host while
// requests for it wait in the queue is released only after the last of them.
#pragma once

#include <pthread.h>
#include <stdint.h>
#include <atomic>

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

namespace wifi_tunnel {

enum WriteState { kWriteIdle = 0, kWriteBusy = 1, kWriteFailed = 2 };

struct PortTable {
    tZd_KestroWifi_TcpPortInfoTag** slots = nullptr;
    uint32_t live = 0;  // records in the table
    uint32_t used = 0;  // slots handed out so far
    uint32_t capacity = 0;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
};
extern PortTable _gp_stTcpHidControl;

extern std::atomic<int32_t> _gp_TcpCloseAllConnection;

// A queued open, close or write.
struct TcpRequest {
    tZd_KestroWifi_TcpPortInfoTag* port;
    uint32_t clientPort;
    uint32_t serverPort;
    uint32_t isClient;
    uint32_t dataLen;
    uint8_t data[];
};

// Logs an error line of the tunnel.
void logText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- port records and the table (wifi_tunnel_ports.cpp) ----

tZd_KestroWifi_TcpSystemControlTag* controlOf(tZd_KestroWifi_TcpPortInfoTag* port);
void lockPort(tZd_KestroWifi_TcpPortInfoTag* port);
void unlockPort(tZd_KestroWifi_TcpPortInfoTag* port);
// Wakes every wait on the port; call with the port locked.
void wake(tZd_KestroWifi_TcpPortInfoTag* port);
// Drops received data; call with the port locked.
void discardPackets(tZd_KestroWifi_TcpSystemControlTag* control);
// Frees a record and what it holds, whatever its references.
void destroyPort(tZd_KestroWifi_TcpPortInfoTag* port);
// Takes and drops one reference; the last one destroys the record. Null is ignored.
void holdPort(tZd_KestroWifi_TcpPortInfoTag* port);
void releasePort(tZd_KestroWifi_TcpPortInfoTag* port);
// A new closed record with the host's reference, or null when memory or a lock fails.
tZd_KestroWifi_TcpPortInfoTag* createPort();
// Puts a record into the first free slot; false when the table cannot grow.
bool insertPort(tZd_KestroWifi_TcpPortInfoTag* port);
// Back to closed; `keepData` keeps what was received before a remote close readable.
void resetPort(tZd_KestroWifi_TcpPortInfoTag* port, bool keepData);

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

// ---- requests (wifi_tunnel_requests.cpp) ----

// Queues a request that holds a reference on its port; on failure (nonzero) the reference is
// dropped and the request freed.
int32_t queueRequest(int32_t msgType, TcpRequest* request, uint32_t priority);
// A zeroed request for `port` with room for `dataLen` bytes of data, or null.
TcpRequest* newRequest(tZd_KestroWifi_TcpPortInfoTag* port, uint32_t dataLen);
// The queue priority of a write to `serverPort`.
uint32_t writePriority(uint32_t serverPort);

}  // namespace wifi_tunnel
