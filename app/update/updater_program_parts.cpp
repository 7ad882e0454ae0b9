// The updater as the program builds it: the receiver reached through the dongle's tunnelled
// socket, the dongle's USB ids as the launch decision reads them, and the service settings.
#include "core/kestro_lib_api.h"
#include "core/kestro_lib_platform.h"
#include "update/tunnel_receiver_connection.h"
#include "update/zra_update_handler.h"

namespace {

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
