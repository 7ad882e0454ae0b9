/*
 * Forwards three results of the updater as the relay's own signals; with the relay as receiver,
 * each queued connection copies the arguments and delivers them in the relay's thread.
 */
#include "updater_signal_relay.h"

#include "update/zra_update_handler.h"

namespace kestro::test {

UpdaterSignalRelay::UpdaterSignalRelay(CZRAUpdateHandler& updater) {
    connect(&updater, &CZRAUpdateHandler::sigUpdateCheckNewVersionResult, this,
            &UpdaterSignalRelay::checkResult, Qt::QueuedConnection);
    connect(&updater, &CZRAUpdateHandler::sigUpdateDownloadUpdateResult, this,
            &UpdaterSignalRelay::downloadResult, Qt::QueuedConnection);
    connect(&updater, &CZRAUpdateHandler::sigInstallFileResult, this,
            &UpdaterSignalRelay::installResult, Qt::QueuedConnection);
}

}  // namespace kestro::test
