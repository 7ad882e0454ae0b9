// The receiver connection as the program makes it: the dongle's tunnelled client socket.
#pragma once

#include "core/tcp_client_socket.h"
#include "update/receiver_connection.h"

// Forwards each call unchanged to one CTcpClientSocket held by value, so code written against
// ReceiverConnection gets that socket's own results and time-outs. The wrapper adds no state,
// buffering or locking, and the socket is destroyed together with it.
class TunnelReceiverConnection : public ReceiverConnection {
  public:
    bool connectToHost(const QString& host, quint16 port, int msecs) override {
        return m_socket.connectToHost(host, port, msecs);
    }
    qint64 write(const char* data, qint64 size) override { return m_socket.write(data, size); }
    bool waitForReadyRead(int msecs) override { return m_socket.waitForReadyRead(msecs); }
    qint64 bytesAvailable() override { return m_socket.bytesAvailable(); }
    qint64 read(char* data, qint64 maxSize) override { return m_socket.read(data, maxSize); }
    void abort() override { m_socket.abort(); }
    bool waitForDisconnected(int msecs) override { return m_socket.waitForDisconnected(msecs); }

  private:
    CTcpClientSocket m_socket;
};
