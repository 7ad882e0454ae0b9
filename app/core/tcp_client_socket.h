// A TCP client connection to the receiver, tunnelled through the dongle, with the operations and
// result conventions of the framework's TCP socket, so that HTTP code is written as for a socket.
// Every operation blocks the calling thread for at most its time-out. The host given to
// connectToHost is not used: the dongle's tunnel always leads to its configured target device
// (the receiver), so only the port matters.
//
// One thread at a time uses an object; it holds no lock of its own (the library serialises the
// tunnel). The tunnel's port record belongs to the library and is kept between exchanges: the
// next connectToHost hands it to the tunnel again, which reuses it. Destroying the object closes
// nothing; its owner aborts first.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include "tessaro/kestro_wifi.h"

class CKestroLibApi;

class CTcpClientSocket : public QObject {
    Q_OBJECT

  public:
    // Framework numbering of socket states and of the one error this socket reports.
    static constexpr int kUnconnectedState = 0;
    static constexpr int kConnectingState = 2;
    static constexpr int kConnectedState = 3;
    static constexpr int kClosingState = 6;
    static constexpr int kNetworkError = 7;

    explicit CTcpClientSocket(QObject* parent = nullptr);

    // Opens a connection to `port` of the receiver; true once connected within `msecs`
    // (5000 ms when 0).
    bool connectToHost(const QString& host, quint16 port, int msecs);
    // The tunnel port's state in framework numbering (0 before any connection).
    int state();
    // Received bytes not yet read; -1 when the library reports an error.
    qint64 bytesAvailable();
    // The bytes copied into `data` (at most `maxSize`); -1 on error.
    qint64 read(char* data, qint64 maxSize);
    // `size` once the tunnel has accepted every byte (it is offered them in 50 ms steps); -1 on
    // error.
    qint64 write(const char* data, qint64 size);
    bool waitForReadyRead(int msecs);
    bool waitForDisconnected(int msecs);
    // Always the network error.
    int error();
    // Closes the tunnel connection; the port record is kept for the next connection.
    void abort();

  private:
    CKestroLibApi* m_libApi;
    tZd_KestroWifi_TcpPortInfoTag* m_port = nullptr;
    quint16 m_serverPort = 0;
    int m_lastState = kUnconnectedState;
    int m_lastError = 0;
};
