// The Wi-Fi link engine, as the request modules (settings, system, tunnel) see it: the request
// queue, the one write buffer of the writer thread, the device write, the data lock of the reply
// caches, and the Wi-Fi callback.
//
// Threads: API entries run on the host's threads and only queue requests; the writer thread
// builds and writes frames; the reader thread finds the interface, reads frames and hands each
// to the module of its family. The callback is never called with an engine lock held.
#pragma once

#include <stdint.h>

#include "tessaro/kestro_wifi.h"
#include "wifi/wifi_frame.h"

// The writer thread's pause after each request it has sent, in microseconds.
#define ZD_WIFI_WRITER_PAUSE_US 100

// Request-queue message types; each produces the frames of the catalogue.
typedef enum tZd_KestroWifiMsgType {
    ZD_WIFI_MSG_STOP = 0,  // ends the writer thread (engine stop)
    ZD_WIFI_MSG_GET_WIFI_CONNECTION_STATE = 1,
    ZD_WIFI_MSG_SET_WIFI_CONNECTION = 2,
    ZD_WIFI_MSG_SET_WIFI_DISCONNECTION = 3,
    ZD_WIFI_MSG_GET_KESTRO_WIFI_IP_ADDRESS = 4,
    ZD_WIFI_MSG_SET_WIFI_AP_DEFAULT_INFO = 5,
    ZD_WIFI_MSG_GET_WIFI_AP_DEFAULT_INFO = 6,
    ZD_WIFI_MSG_SET_WIFI_AP_RUNTIME_CONNECTION_INFO = 7,
    ZD_WIFI_MSG_GET_WIFI_AP_CURRENT_CONNECTION_SSID = 8,
    ZD_WIFI_MSG_REPORT_SCAN_WIFI_AP_SSID_LIST = 9,
    ZD_WIFI_MSG_SET_DEFAULT_TARGET_DEVICE_IP = 10,
    ZD_WIFI_MSG_TCP_OPEN_CONNECTION = 11,
    ZD_WIFI_MSG_TCP_CLOSE_CONNECTION = 12,
    ZD_WIFI_MSG_TCP_WRITE_DATA = 13,
    ZD_WIFI_MSG_TCP_CLOSE_ALL_CONNECTION = 14,
    ZD_WIFI_MSG_UDP_OPEN_CONNECTION = 15,
    ZD_WIFI_MSG_UDP_CLOSE_CONNECTION = 16,
    ZD_WIFI_MSG_UDP_WRITE_DATA = 17,
    ZD_WIFI_MSG_UDP_BROADCAST_OPEN_CONNECTION = 18,
    ZD_WIFI_MSG_UDP_BROADCAST_CLOSE_CONNECTION = 19,
    ZD_WIFI_MSG_UDP_BROADCAST_WRITE_DATA = 20,
    ZD_WIFI_MSG_GET_SYSTEM_MODULE_NAME = 21,
    ZD_WIFI_MSG_GET_SYSTEM_VERSION = 22,
    ZD_WIFI_MSG_GET_DEVICE_WIFI_MAC = 23,
    ZD_WIFI_MSG_SAVE_GENERAL_DATA = 24,
    ZD_WIFI_MSG_GET_GENERAL_DATA = 25,
    ZD_WIFI_MSG_SET_DEVICE_DEBUG_OFF = 26,
    ZD_WIFI_MSG_SET_DEVICE_UPDATE_FW = 27,
} tZd_KestroWifiMsgType;

// Queue priorities: higher is served first.
enum {
    ZD_WIFI_PRIORITY_NORMAL = 1,
    ZD_WIFI_PRIORITY_TCP_FAST_PORT = 2,
    ZD_WIFI_PRIORITY_CONTROL = 3,
};

// What the queue carries: the request record belongs to the queue once sent, and the writer
// thread frees it after use.
typedef struct tZd_KestroWifi_SelfMsgTag {
    int32_t msgType;
    int32_t reserved;
    void* pInfo;
} tZd_KestroWifi_SelfMsgTag;
// The queue's message size: 12 bytes on the 32-bit Windows build, 16 on the 64-bit builds.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(tZd_KestroWifi_SelfMsgTag) == 12);
#else
static_assert(sizeof(void*) != 8 || sizeof(tZd_KestroWifi_SelfMsgTag) == 16);
#endif

// Result of one device write.
typedef enum tZd_WifiWriteResult {
    ZD_WIFI_WRITE_SENT,
    ZD_WIFI_WRITE_NOT_OPEN,  // no interface is open
    ZD_WIFI_WRITE_FAILED,
} tZd_WifiWriteResult;

// Queues a request. 0, ZD_ERROR_QUEUE_LOCK when the queue lock cannot be taken, or
// ZD_ERROR_QUEUE_CREATE when the queue does not take the message; a failure is logged and the
// record still belongs to the caller. The API entries return 0 either way: the host learns what
// became of a request from its result state or answer, never from the entry.
int32_t _Kestro_Wifi_SendSelfMsg(int32_t msgType, void* pInfo, uint32_t priority);

// The writer thread's frame buffer (ZD_WIFI_FRAME_SIZE bytes).
uint8_t* zd_WifiLink_WriteBuffer(void);
// Writes the whole frame to the open interface.
tZd_WifiWriteResult _Kestro_Wifi_WriteUsbBus(const uint8_t* frame);

// Guards every reply cache.
void zd_WifiLink_DataLock(void);
void zd_WifiLink_DataUnlock(void);

// Gives `code` to the host's Wi-Fi callback; call with no engine lock held.
void zd_WifiLink_Notify(uint32_t code);

// The request modules. Reset clears caches (at engine start and stop, releasing what they
// hold); Send runs a queued request on the writer thread and frees its record; HandleReply runs
// on the reader thread.
void zd_WifiSettings_Reset(void);
void zd_WifiSettings_Send(int32_t msgType, void* pInfo);
void zd_WifiSettings_HandleReply(const tZd_WifiFrame_Reply* reply);
// The link opened or closed: the connection state becomes unknown and code 1 follows.
void zd_WifiSettings_LinkChanged(void);

void zd_WifiSystem_Reset(void);
void zd_WifiSystem_Send(int32_t msgType, void* pInfo);
void zd_WifiSystem_HandleReply(const tZd_WifiFrame_Reply* reply);
// The link opened: a finished firmware transfer is reported.
void zd_WifiSystem_LinkOpened(void);
// 1 while a firmware transfer has been sent and the dongle has not come back.
int32_t zd_WifiSystem_IsFirmwareTransferPending(void);

// Returns 0 or the lock initialiser's error.
int32_t zd_WifiTunnel_Init(void);
void zd_WifiTunnel_Release(void);
void zd_WifiTunnel_Send(int32_t msgType, void* pInfo);
void zd_WifiTunnel_HandleReply(const tZd_WifiFrame_Reply* reply);
// The link opened: every port is closed and its received data dropped.
void zd_WifiTunnel_LinkOpened(void);

void zd_WifiUdp_Send(int32_t msgType, void* pInfo);
void zd_WifiUdp_HandleReply(const tZd_WifiFrame_Reply* reply);

// Stops the writer and reader threads, joins them and releases the queue, the buffers, the
// caches and the port table, so that zd_Kestro_Wifi_Init can run again (tests, and a host that
// unloads the library). Port records the host still holds become invalid.
extern "C" ZD_INTERNAL void zd_Kestro_Wifi_Stop(void);
