// The streaming-application updater: one worker thread that serves one-byte commands from the
// main window. A command asks the update web service whether a package is offered, downloads
// it from the service or, through the dongle's tunnel, from the receiver's HTTP file server, or
// installs the downloaded package into the data folder. Each command ends with one result
// signal; the main window decides what to send next.
//
// Threads: the object belongs to the thread that created it (the GUI thread), so the four slots
// that watch a service download run there; every command runs on the worker thread. The queue
// is guarded by m_update_Mutex alone; the flags shared by the two threads are atomic.
#pragma once

#include <QMutex>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "update/receiver_connection.h"
#include "update/update_service_settings.h"

class QNetworkAccessManager;
class QTimer;
class PackageFileWriter;
class WorkerWait;

// The commands of setUpdateActive.
enum ZraUpdateCommand : char {
    ZraUpdateCheck = 0,
    ZraUpdateDownloadFromService = 1,
    ZraUpdateDownloadFromDevice = 2,
    ZraUpdateInstall = 3,
};

// The state of sigUpdateDownloadUpdateResult.
enum ZraDownloadState : uint {
    ZraDownloadServiceSuccess = 0,
    ZraDownloadDeviceSuccess = 1,
    ZraDownloadServiceFailed = 2,
    ZraDownloadServiceCancelled = 3,
    ZraDownloadDeviceTransferFailed = 4,  // no connection, broken transfer, MD5, storing
    ZraDownloadDeviceNoFile = 5,          // no complete header, status not 200, bad length
    ZraDownloadDeviceVersionTooOld = 6,
};

// The USB identity of the dongle the program runs from.
struct DongleUsbIds {
    uint32_t vendorId = 0;
    uint32_t productId = 0;
};

// What the updater is built from: the connection to the receiver, the dongle's identity and
// the service settings.
struct UpdaterParts {
    std::unique_ptr<ReceiverConnection> receiverConnection;
    std::function<DongleUsbIds()> dongleUsbIds;
    UpdateServiceSettings serviceSettings = UpdateServiceSettings::fromEnvironment();
};

class CZRAUpdateHandler : public QThread {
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

    // The update web service.
    QString _getDownloadServer();
    QString _getDownloadServerForWorldWide();
    bool _checkUrlIsResponse(const QString& url);
    void _checkUpdate();
    void _saveGetVersionInfo(const QString& answer);
    bool _readMd5Info(const QString& base);

    // The package download from the service.
    void _downloadUpdateFile();
    bool _sendDownloadRequest(const QString& url);
    void _realDownloadFileStart();
    void _watchDownload();
    void _takeDownloadedData();
    void _connectDownloadSlots(bool connect);
    bool _isStopping();
    void _wakeWorker();

    // The package download from the receiver.
    void _downloadUpdateFileFromDevice();
    bool _readUpdateFileVersionFromDevice(uint* state);
    bool _readUpdateFileMd5InfoFromDevice(uint kind, uint* state);
    bool _realDownloadUpdateFileFromDevice(uint kind, uint* state);
    enum class ReceiverFileUse { Version, Md5, Package };
    bool _receiveFileFromDevice(const QString& fileName, ReceiverFileUse use, uint* state);

    // The installation.
    void _installUpdateFile();
    int _unzipFileForOneFile(const QString& zip, const QString& destination,
                             const QString& entryName);
    int _unzipFileForAll(const QString& zip, const QString& destination);
    int _unzipFileForOneFolder(const QString& zip, const QString& destination,
                               const QString& prefix);
    void _emitSaveFileProgress(qint64 filecount, qint64 totalFiles);

  public:
    // Removes the install folder when it exists.
    static void _removeOldZraAppFolder();
    // Removes a folder with everything in it; links are removed, never followed.
    static bool _removeDirAllFile(const QString& path);

  private:
    // Milliseconds since the download (or extraction) clock was last restarted.
    qint64 _elapsedDownloadMs() const;
    void _restartDownloadTime();
    // True (and remembered) when a progress signal is due at `now` or because it is the last.
    bool _progressDue(bool isLast);

    static CZRAUpdateHandler* m_instance;

    const std::unique_ptr<ReceiverConnection> m_pTcpClientSocket;
    const std::function<DongleUsbIds()> m_dongleUsbIds;
    const UpdateServiceSettings m_serviceSettings;

    QMutex m_update_Mutex;
    QWaitCondition m_update_WaitCond;
    std::list<char> m_update_CommandQueue;
    bool m_bStopping = false;  // guarded by m_update_Mutex

    uint32_t m_nInfoId = 0;
    QString m_qsVersion;
    QString m_qsAppName;
    uint32_t m_nAppSize = 0;

    // Worker-thread objects of the service download.
    QNetworkAccessManager* m_pNetworkManager = nullptr;
    QNetworkReply* m_pDownloadReply = nullptr;
    WorkerWait* m_pWorkerWait = nullptr;
    QTimer* m_pDetectTimer = nullptr;
    std::unique_ptr<PackageFileWriter> m_pPackageWriter;

    std::atomic<bool> m_bIsdownloadFileSuccess{false};
    // The current download reply has reported an error (set on the worker thread).
    std::atomic<bool> m_bDownloadReplyFailed{false};
    std::atomic<qint64> m_downloadStartMs{0};
    std::atomic<int> m_nProgressSeen{0};
    std::atomic<int> m_nDownloadStopped{0};
    QString m_qsServerUrl;
    QString m_qsMD5Info;
    QString m_qsDownloadFileVersion;
    std::atomic<bool> m_bIsCancelDownload{false};
    // Counts service downloads, so a cancel meant for one never stops the next.
    std::atomic<uint64_t> m_downloadGeneration{0};
    std::atomic<qint64> m_nLastProgressTime{0};
    std::atomic<bool> m_bIsTestMode{false};
};
