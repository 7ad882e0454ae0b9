// A receiver connection that goes straight to the loopback port the simulated machine maps the
// receiver's server port to, without the dongle: the blocking calls of a TCP socket.
#pragma once

#include <QTcpSocket>
#include <memory>

#include "update/receiver_connection.h"

namespace kestro::test {

class LoopbackReceiverConnection : public ReceiverConnection {
  public:
    bool connectToHost(const QString& host, quint16 port, int msecs) override;
    qint64 write(const char* data, qint64 size) override;
    bool waitForReadyRead(int msecs) override;
    qint64 bytesAvailable() override;
    qint64 read(char* data, qint64 maxSize) override;
    void abort() override;
    bool waitForDisconnected(int msecs) override;

  private:
    // Made on the thread that uses it (the updater's worker).
    std::unique_ptr<QTcpSocket> m_socket;
};

}  // namespace kestro::test
