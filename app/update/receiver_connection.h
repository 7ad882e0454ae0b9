// The blocking client connection through which the updater talks to the receiver's HTTP file
// server: the operations of the program's tunnelled TCP client socket, each waiting at most its
// time-out. The dongle's tunnel stands behind it in the program; anything that behaves the same
// may stand behind it in a test.
#pragma once

#include <QString>
#include <QtGlobal>

class ReceiverConnection {
  public:
    virtual ~ReceiverConnection() = default;

    // True once connected within `msecs`.
    virtual bool connectToHost(const QString& host, quint16 port, int msecs) = 0;
    // `size` when every byte was accepted, -1 on failure.
    virtual qint64 write(const char* data, qint64 size) = 0;
    // True when received data waits to be read.
    virtual bool waitForReadyRead(int msecs) = 0;
    // Bytes received and not yet read; -1 on failure.
    virtual qint64 bytesAvailable() = 0;
    // Bytes copied into `data` (at most `maxSize`); 0 or less on failure.
    virtual qint64 read(char* data, qint64 maxSize) = 0;
    // Closes the connection.
    virtual void abort() = 0;
    virtual bool waitForDisconnected(int msecs) = 0;
};
