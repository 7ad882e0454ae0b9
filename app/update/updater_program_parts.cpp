// The updater as the program builds it: the receiver reached through the dongle's tunnelled
// socket, the dongle's USB ids as the launch decision reads them, and the service settings.
#include "core/kestro_lib_api.h"
#include "core/kestro_lib_platform.h"
#include "core/tcp_client_socket.h"
#include "update/zra_update_handler.h"

namespace {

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

DongleUsbIds dongleOfProgramFolder() {
    uint8_t deviceType = 0;
    DongleUsbIds ids;
    CKestroLibApi::getInstance()->getDeviceInfoFromPath(programFolderPath(), deviceType,
                                                        ids.vendorId, ids.productId);
    return ids;
}

}  // namespace

CZRAUpdateHandler* CZRAUpdateHandler::m_instance = nullptr;

CZRAUpdateHandler* CZRAUpdateHandler::getInstance() {
    if (m_instance == nullptr) {
        UpdaterParts parts;
        parts.receiverConnection = std::make_unique<TunnelReceiverConnection>();
        parts.dongleUsbIds = dongleOfProgramFolder;
        m_instance = new CZRAUpdateHandler(std::move(parts));
    }
    return m_instance;
}
