// The streaming-application updater: one worker thread that serves one-byte commands from the
// main window. A command asks the update web service whether a package is offered, downloads
// it from the service or, through the dongle's tunnel, from the receiver's HTTP file server, or
// installs the downloaded package into the data folder. Each command ends with one result
// signal; the main window decides what to send next.
//
// The updater coordinates; each command is the job of an object with its own state: the update
// service client (the check), the service download, the receiver download and the package
// installation. They share the package description and the progress clock, which the updater
// owns.
//
// Threads: the object belongs to the thread that created it (the GUI thread), so the four slots
// that watch a service download run there; every command runs on the worker thread. The queue
// is guarded by m_update_Mutex alone; the flags shared by the two threads are atomic.
#pragma once

#include <QMutex>
#include <QNetworkReply>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <list>
#include <memory>

#include "update/package_installation.h"
#include "update/progress_pacing.h"
#include "update/receiver_connection.h"
#include "update/receiver_download.h"
#include "update/update_package.h"
#include "update/update_service_client.h"
#include "update/update_service_download.h"
#include "update/update_service_settings.h"
#include "update/zra_update_codes.h"

class QNetworkAccessManager;
class QTimer;
class WorkerWait;

// What the updater is built from: the connection to the receiver, the dongle's identity and
// the service settings.
struct UpdaterParts {
    std::unique_ptr<ReceiverConnection> receiverConnection;
    std::function<DongleUsbIds()> dongleUsbIds;
    UpdateServiceSettings serviceSettings = UpdateServiceSettings::fromEnvironment();
};

class CZRAUpdateHandler : public QThread, private ServiceDownloadWatchers {
    Q_OBJECT

  public:
    // The program's updater, made on first use (on the GUI thread) with the tunnelled socket and
    // the dongle of the program's folder; it lives until the process ends.
    static CZRAUpdateHandler* getInstance();

    // Starts the worker thread.
    explicit CZRAUpdateHandler(UpdaterParts parts);
    // Cancels a running download, lets the running command end and joins the worker.
    ~CZRAUpdateHandler() override;

    // Use the staging service; set once before the first command.
    void setIsTestMode(bool isTestMode) { m_bIsTestMode = isTestMode; }
    // Queues one ZraUpdateCommand; any other byte is consumed without effect.
    void setUpdateActive(char command);
    // Asks a running service download to stop; it then reports state 3.
    void cancelDownloadUpdate();

  signals:
    void sigUpdateCheckNewVersionResult(int result);
    void sigUpdateNewVersionDownloadProgress(double downloadPercentage, qint64 downloadedBytes,
                                             qint64 totalBytes);
    void sigUpdateDownloadUpdateResult(bool result, uint state, QString newVersion);
    void sigInstallFileResult(bool result);
    void sigSaveFileProgress(double savePercentage, qint64 filecount, qint64 totalFiles);

  private slots:
    void slot_downloadFileFinished(QNetworkReply* reply);
    // Called on the worker thread, for every block; queues the due progress signals here.
    void slot_downloadFileProgress(qint64 bytesReceived, qint64 bytesTotal);
    void slot_downloadFileStop(QNetworkReply::NetworkError code);
    void slot_downloadFileDetectTimeout();

  protected:
    void run() override;

  private:
    void _runCommand(char command);
    void _updataInfoReset();
    void _reportDownloadFileSuccess(uint state);
    void _reportDownloadFileFailed(uint state);

    // The commands.
    void _checkUpdate();
    void _downloadUpdateFile();
    void _downloadUpdateFileFromDevice();
    void _installUpdateFile();

    void _connectDownloadSlots(QNetworkAccessManager* manager, QNetworkReply* reply,
                               QTimer* watchdog, bool connectSlots) override;
    void _emitDownloadProgress(qint64 downloadedBytes, qint64 totalBytes);
    bool _isStopping();
    void _wakeWorker();

    static CZRAUpdateHandler* m_instance;

    const std::unique_ptr<ReceiverConnection> m_pTcpClientSocket;
    const UpdateServiceSettings m_serviceSettings;

    QMutex m_update_Mutex;
    QWaitCondition m_update_WaitCond;
    std::list<char> m_update_CommandQueue;
    bool m_bStopping = false;  // guarded by m_update_Mutex
    // The worker thread's wait, while the worker runs; guarded by m_update_Mutex.
    WorkerWait* m_pWorkerWait = nullptr;

    // What the jobs share.
    UpdatePackage m_package;
    ProgressPacing m_pacing;
    std::atomic<bool> m_bIsTestMode{false};

    // The jobs.
    UpdateServiceClient m_serviceClient;
    UpdateServiceDownload m_serviceDownload;
    ReceiverDownload m_receiverDownload;
    PackageInstallation m_installation;
};
