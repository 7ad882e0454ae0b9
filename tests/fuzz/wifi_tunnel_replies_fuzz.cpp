// The TCP tunnel's side of the dongle's replies: open and close answers, received data, remote
// closes and the close-all answer, in any order, mixed with what the host does meanwhile (opens
// and closes as the entry points leave the port records before their requests are sent, reads
// and frees). After every step the port table and each record's received data must add up:
// buffered bytes equal the unread bytes of the queued packets, the queue's tail is its last
// packet, and a read takes what is buffered up to its room.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "input_reader.h"
#include "wifi/wifi_tunnel_internal.h"

namespace {

using namespace wifi_tunnel;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

using Steps = kestro::fuzz::InputReader;

constexpr size_t kPortsMax = 8;

// What TcpOpenConnection leaves before its request is sent: a record opening to `serverPort`.
tZd_KestroWifi_TcpPortInfoTag* openPort(uint16_t serverPort, bool isClient) {
    tZd_KestroWifi_TcpPortInfoTag* port = createPort();
    if (port == nullptr || !insertPort(port)) {
        fail("no port record");
    }
    pthread_mutex_lock(&_gp_stTcpHidControl.mutex);
    lockPort(port);
    port->connectState = ZD_KESTRO_WIFI_TCP_OPENING;
    port->clientPort = 0;
    port->serverPort = serverPort;
    port->isClient = isClient ? 1 : 0;
    unlockPort(port);
    pthread_mutex_unlock(&_gp_stTcpHidControl.mutex);
    return port;
}

// What TcpCloseConnection leaves before its request is sent.
void startClosing(tZd_KestroWifi_TcpPortInfoTag* port) {
    lockPort(port);
    if (port->connectState >= ZD_KESTRO_WIFI_TCP_OPENING) {
        port->connectState = ZD_KESTRO_WIFI_TCP_CLOSING;
    }
    unlockPort(port);
}

uint32_t unreadBytes(tZd_KestroWifi_TcpPortInfoTag* port) {
    lockPort(port);
    const uint32_t buffered = controlOf(port)->buffered;
    unlockPort(port);
    return buffered;
}

void read(tZd_KestroWifi_TcpPortInfoTag* port, uint32_t room) {
    const uint32_t buffered = unreadBytes(port);
    std::vector<uint8_t> buffer(room);
    const int32_t copied = zd_Kestro_Wifi_TcpReadData(port, buffer.data(), room);
    if (buffered > 0 && copied != static_cast<int32_t>(std::min(buffered, room))) {
        fail("a read did not take what was buffered up to its room");
    }
    if (unreadBytes(port) != buffered - std::max(copied, 0)) {
        fail("a read left the buffered count wrong");
    }
}

void checkPort(tZd_KestroWifi_TcpPortInfoTag* port) {
    lockPort(port);
    const tZd_KestroWifi_TcpSystemControlTag* control = controlOf(port);
    uint64_t unread = 0;
    const tZd_KestroWifi_TcpPacketTag* last = nullptr;
    for (const tZd_KestroWifi_TcpPacketTag* p = control->head; p != nullptr; p = p->next) {
        if (p->offset >= p->length) {
            fail("a packet read to its end is still queued");
        }
        unread += p->length - p->offset;
        last = p;
    }
    if (control->tail != last) {
        fail("the queue's tail is not its last packet");
    }
    if (unread != control->buffered || unread > ZD_KESTRO_WIFI_TCP_READ_BUFFER_MAX) {
        fail("the buffered count is not the unread bytes");
    }
    if (port->connectState < ZD_KESTRO_WIFI_TCP_CLOSED ||
        port->connectState > ZD_KESTRO_WIFI_TCP_CONNECTED) {
        fail("a port in no state");
    }
    unlockPort(port);
}

void checkTable(const std::vector<tZd_KestroWifi_TcpPortInfoTag*>& held) {
    PortTable& table = _gp_stTcpHidControl;
    pthread_mutex_lock(&table.mutex);
    uint32_t live = 0;
    for (uint32_t i = 0; i < table.capacity; ++i) {
        if (table.slots[i] != nullptr) {
            ++live;
            if (table.slots[i]->index != i) {
                fail("a record in another slot than its index");
            }
        }
    }
    if (live != table.live || live != held.size()) {
        fail("the table's count is not its records");
    }
    pthread_mutex_unlock(&table.mutex);
    for (tZd_KestroWifi_TcpPortInfoTag* port : held) {
        checkPort(port);
    }
}

void reply(Steps& steps) {
    tZd_WifiFrame_Reply frame{};
    frame.family = ZD_WIFI_FAMILY_TCP_CONTROL;
    frame.function = steps.byte();
    const std::vector<uint8_t> payload =
        steps.bytes(std::min<size_t>(steps.word(), ZD_WIFI_FRAME_PAYLOAD_MAX));
    frame.length = static_cast<uint32_t>(payload.size());
    frame.payload = payload.data();
    zd_WifiTunnel_HandleReply(&frame);
}

}  // namespace

// Each step: a byte whose low three bits say what happens (0 the host opens, 1 closes, 2 reads,
// 3 frees, otherwise a reply arrives), then what that needs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (zd_WifiTunnel_Init() != 0) {
        fail("no port table");
    }
    std::vector<tZd_KestroWifi_TcpPortInfoTag*> held;
    Steps steps(data, size);
    while (steps.more()) {
        const uint8_t step = steps.byte();
        const size_t which = held.empty() ? 0 : (step >> 3) % held.size();
        switch (step & 7) {
            case 0:
                if (held.size() < kPortsMax) {
                    held.push_back(openPort(steps.word(), (step & 0x80) != 0));
                }
                break;
            case 1:
                if (!held.empty()) {
                    startClosing(held[which]);
                }
                break;
            case 2:
                if (!held.empty()) {
                    read(held[which], steps.word());
                }
                break;
            case 3:
                if (!held.empty()) {
                    zd_Kestro_Wifi_FreeTcpPortInfo(&held[which]);
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(which));
                }
                break;
            default:
                reply(steps);
                break;
        }
        checkTable(held);
    }
    for (tZd_KestroWifi_TcpPortInfoTag*& port : held) {
        zd_Kestro_Wifi_FreeTcpPortInfo(&port);
    }
    zd_WifiTunnel_Release();
    return 0;
}
