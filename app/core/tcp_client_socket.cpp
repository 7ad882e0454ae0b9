/*
 * Adapts the library's tunnel calls to socket-style results through one shared port record,
 * m_port. The record stays null until a connectToHost obtains one; before that, state() reports
 * unconnected, the transfer calls return -1 and the waits return false, none of them reaching the
 * library. Calls therefore run in the order connect, wait or transfer, abort.
 */
#include "core/tcp_client_socket.h"

#include <QDebug>
#include <algorithm>
#include <limits>

#include "core/kestro_lib_api.h"
#include "core/tarpex_log_categories.h"

namespace {

constexpr int kDefaultConnectTimeoutMs = 5000;
constexpr int64_t kWriteStepMs = 50;
constexpr uint32_t kIsClient = 1;

}  // namespace

CTcpClientSocket::CTcpClientSocket(QObject* parent)
    : QObject(parent), m_libApi(CKestroLibApi::getInstance()) {}

bool CTcpClientSocket::connectToHost(const QString&, quint16 port, int msecs) {
    m_serverPort = port;
    qCDebug(tarpexCoreLog, "CTcpClientSocket:connectToHost, port = %d", port);
    const int64_t timeout = msecs == 0 ? kDefaultConnectTimeoutMs : msecs;
    m_libApi->kestroWifi_TcpOpenConnection(&m_port, port, kIsClient, timeout);
    // Success needs both a port record and an established connection; without a record the wait is
    // skipped.
    return m_port != nullptr && m_libApi->kestroWifi_TcpWaitForConnected(m_port, timeout) != 0;
}

int CTcpClientSocket::state() {
    if (m_port == nullptr) {
        m_lastState = kUnconnectedState;
        return m_lastState;
    }
    switch (m_port->connectState) {
        case ZD_KESTRO_WIFI_TCP_CLOSED:
            m_lastState = kUnconnectedState;
            break;
        case ZD_KESTRO_WIFI_TCP_CLOSING:
            m_lastState = kClosingState;
            break;
        case ZD_KESTRO_WIFI_TCP_OPENING:
            m_lastState = kConnectingState;
            break;
        case ZD_KESTRO_WIFI_TCP_CONNECTED:
            m_lastState = kConnectedState;
            break;
        // An unlisted library state keeps the last reported one, so callers see only framework
        // numbers.
        default:
            break;
    }
    return m_lastState;
}

qint64 CTcpClientSocket::bytesAvailable() {
    return m_port != nullptr ? m_libApi->kestroWifi_TcpReadDataBytesAvailable(m_port) : -1;
}

qint64 CTcpClientSocket::read(char* data, qint64 maxSize) {
    if (m_port == nullptr || maxSize < 0) {
        return -1;
    }
    // The library counts in 32 bits, so a larger request is cut to 4294967295; a plain cast would
    // turn 4294967296 into 0.
    const auto size =
        static_cast<uint32_t>(std::min<qint64>(maxSize, std::numeric_limits<uint32_t>::max()));
    return m_libApi->kestroWifi_TcpReadData(m_port, reinterpret_cast<uint8_t*>(data), size);
}

// A step in which the tunnel takes nothing is simply repeated: a stalled but healthy tunnel is
// waited on in 50 ms steps.
qint64 CTcpClientSocket::write(const char* data, qint64 size) {
    if (m_port == nullptr || size < 0) {
        return -1;
    }
    qint64 written = 0;
    while (written < size) {
        const auto step = static_cast<uint32_t>(
            std::min<qint64>(size - written, std::numeric_limits<uint32_t>::max()));
        // The const_cast is there because the library's parameter points to non-const bytes.
        const int32_t accepted = m_libApi->kestroWifi_TcpWriteData(
            m_port, reinterpret_cast<uint8_t*>(const_cast<char*>(data + written)), step,
            kWriteStepMs);
        if (accepted < 0) {
            qCDebug(
                tarpexCoreLog,
                "============= CTcpClientSocket::write Unbuffered error1 ========= serverPort = "
                "%d, clientPort = %d",
                m_port->serverPort, m_port->clientPort);
            return -1;
        }
        // The tunnel may take part of a step, and the next pass resumes behind it: for 10 bytes
        // accepted as 4, 0 and 6, written goes 4, 4, 10.
        written += accepted;
    }
    return size;
}

bool CTcpClientSocket::waitForReadyRead(int msecs) {
    return m_port != nullptr && m_libApi->kestroWifi_TcpWaitForReadReady(m_port, msecs) != 0;
}

bool CTcpClientSocket::waitForDisconnected(int msecs) {
    return m_port != nullptr && m_libApi->kestroWifi_TcpWaitForDisconnected(m_port, msecs) != 0;
}

int CTcpClientSocket::error() {
    m_lastError = kNetworkError;
    return m_lastError;
}

void CTcpClientSocket::abort() {
    if (m_port == nullptr) {
        return;
    }
    qCDebug(tarpexCoreLog, "CTcpClientSocket::abort : serverPort = %d, clientPort = %d",
            m_port->serverPort, m_port->clientPort);
    // m_port stays set, so state() goes on reading the record after the close.
    m_libApi->kestroWifi_TcpCloseConnection(m_port);
}
