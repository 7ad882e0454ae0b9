// The port records and the port table of the TCP tunnel, and the tunnel's start, release and
// link reset.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <new>

#include "log/zd_log.h"
#include "util/zd_util.h"
#include "wifi/wifi_tunnel_internal.h"

using namespace wifi_tunnel;

namespace {

// Keeps the records reachable in an array of slots that grows but does not shrink before release,
// and ties each record's life to a reference count. `used` marks how far slots have been handed
// out and `live` how many are filled, so a gap between them means a freed slot can be reused. Init
// has to come first and Release last; the link reset in between closes the records but leaves them
// in place, so the host's pointers stay valid.
constexpr uint32_t kTableInitialCapacity = 20;
constexpr uint32_t kTableGrowth = 10;

}  // namespace

namespace wifi_tunnel {

PortTable _gp_stTcpHidControl;

std::atomic<int32_t> _gp_TcpCloseAllConnection{ZD_KESTRO_WIFI_RESULT_NEVER_REQUESTED};

// Text beyond 511 characters is cut off. The finished line is passed on through "%s", so percent
// signs in it are not read as a format again.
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
    // A broadcast, because waits for different things share this condition; waking a single thread
    // could pick one whose predicate is still false.
    pthread_cond_broadcast(&controlOf(port)->changed);
}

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
    // The block comes from calloc and placement new, so the destructor is called by hand before
    // free.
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
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // Call it without the port lock, which is destroyed with the record.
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
    // Placement new constructs the atomic counter properly; the empty braces leave the write state
    // idle and the packet list empty.
    auto* control = new (memory) tZd_KestroWifi_TcpSystemControlTag{};
    control->references = 1;  // the host's
    if (zd_Util_ThreadLockInitialize(&control->mutex) != 0) {
        control->~tZd_KestroWifi_TcpSystemControlTag();
        free(control);
        free(port);
        return nullptr;
    }
    // From here a failure also has to destroy the mutex; the steps are undone in reverse order.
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
    // Fewer live records than used slots means there is a hole. With 5 used, 4 live and slot 2
    // empty, the scan stops at 2 and `used` stays 5.
    if (table.live < table.used) {
        for (slot = 0; slot < table.used && table.slots[slot] != nullptr; ++slot) {
        }
    } else if (table.used == table.capacity) {
        // On failure realloc leaves the old array untouched, so the table remains usable. With
        // capacity 0 and a null array it simply allocates the first ten slots.
        auto* grown = static_cast<tZd_KestroWifi_TcpPortInfoTag**>(realloc(
            table.slots, (table.capacity + kTableGrowth) * sizeof(tZd_KestroWifi_TcpPortInfoTag*)));
        if (grown == nullptr) {
            pthread_mutex_unlock(&table.mutex);
            return false;
        }
        // Scans run up to the capacity and take any non-null slot for a record, so the added ones
        // must be null. Growing from 20 to 30 clears slots 20 to 29.
        memset(grown + table.capacity, 0, kTableGrowth * sizeof(tZd_KestroWifi_TcpPortInfoTag*));
        table.slots = grown;
        table.capacity += kTableGrowth;
    }
    table.slots[slot] = port;
    // Lets FreeTcpPortInfo go straight to the slot without a search.
    port->index = slot;
    table.live += 1;
    if (slot == table.used) {
        table.used += 1;
    }
    pthread_mutex_unlock(&table.mutex);
    return true;
}

// Call with the port locked. The wake comes last, once the state is closed, so waits for a
// connection, a disconnect or data can finish.
void resetPort(tZd_KestroWifi_TcpPortInfoTag* port, bool keepData) {
    port->clientPort = 0;
    port->connectState = ZD_KESTRO_WIFI_TCP_CLOSED;
    if (!keepData) {
        discardPackets(controlOf(port));
    }
    wake(port);
}

}  // namespace wifi_tunnel

// Replaces the slot array without freeing an earlier one, so a second call needs
// zd_WifiTunnel_Release before it.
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

// Destroys the records whatever their reference counts, so no host call, wait or queued request
// may still use one. The table is left empty with capacity 0, and later scans find nothing.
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

// Closes every record in the table and drops its unread data, because connections do not carry
// over to a newly opened link. Waiting host threads are woken and see the closed state.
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
