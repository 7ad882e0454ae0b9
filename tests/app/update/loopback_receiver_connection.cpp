/*
 * Carries the ReceiverConnection calls over one blocking QTcpSocket, which a successful port
 * lookup in connectToHost() creates and abort() destroys. With no socket, write(),
 * bytesAvailable() and read() return -1 and waitForReadyRead() returns false.
 */
#include "loopback_receiver_connection.h"

#include "kestro/machine/current_machine.h"

namespace kestro::test {

bool LoopbackReceiverConnection::connectToHost(const QString& host, quint16 port, int msecs) {
    const auto loopbackPort = machine::currentMachine()->loopbackPortOf(host.toStdString(), port);
    if (!loopbackPort) {
        return false;
    }
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(QStringLiteral("127.0.0.1"), *loopbackPort);
    return m_socket->waitForConnected(msecs);
}

qint64 LoopbackReceiverConnection::write(const char* data, qint64 size) {
    if (!m_socket || m_socket->write(data, size) != size) {
        return -1;
    }
    // QTcpSocket::write() only queues the bytes, so they are pushed out here without an event
    // loop. The 5000 ms bound each wait, not the whole block.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(5000)) {
            return -1;
        }
    }
    return size;
}

bool LoopbackReceiverConnection::waitForReadyRead(int msecs) {
    // Buffered bytes count at once: the socket's own wait returns only for new data.
    return m_socket && (m_socket->bytesAvailable() > 0 || m_socket->waitForReadyRead(msecs));
}

qint64 LoopbackReceiverConnection::bytesAvailable() {
    return m_socket ? m_socket->bytesAvailable() : -1;
}

qint64 LoopbackReceiverConnection::read(char* data, qint64 maxSize) {
    return m_socket ? m_socket->read(data, maxSize) : -1;
}

// The socket ends here, on the thread that made it.
void LoopbackReceiverConnection::abort() {
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

bool LoopbackReceiverConnection::waitForDisconnected(int msecs) {
    return !m_socket || m_socket->waitForDisconnected(msecs);
}

}  // namespace kestro::test
