// The package download from the update web service (command 1): a fresh server choice and the
// MD5 query, the file request with its 303 rule, the body transfer under a stall watchdog,
// cancellation, and verification by MD5 and size. The package streams through a
// PackageFileWriter to disk and becomes the package file only once verified.
//
// Threads: run() and everything it calls happen on the updater's worker thread, which owns the
// manager and the reply. The watchers of the body transfer (the updater's slots) run on the
// updater's own thread, its progress slot on the worker thread, and report through
// replyFinished() and replyFailed(); requestCancel() may come from any thread. The flags they
// share are atomic.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "update/package_file_writer.h"
#include "update/progress_pacing.h"
#include "update/update_package.h"
#include "update/update_service_client.h"
#include "update/update_service_settings.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class WorkerWait;

// Whoever watches a body transfer from its own thread: connects its slots to the manager's end,
// the reply's progress and error and the watchdog's expiry, and, with false, lets go of them.
class ServiceDownloadWatchers {
  public:
    virtual void _connectDownloadSlots(QNetworkAccessManager* manager, QNetworkReply* reply,
                                       QTimer* watchdog, bool connectSlots) = 0;

  protected:
    ~ServiceDownloadWatchers() = default;
};

class UpdateServiceDownload {
  public:
    struct Parts {
        UpdateServiceClient& client;
        const UpdateServiceSettings& settings;
        UpdatePackage& package;
        ProgressPacing& pacing;
        ServiceDownloadWatchers& watchers;
        // True once the updater is being destroyed.
        std::function<bool()> isStopping;
    };
    // Everything in `parts` outlives the download.
    explicit UpdateServiceDownload(Parts parts);

    // The worker thread's wait and watchdog timer, from the start of the worker until its end
    // (null then).
    void attachWorker(WorkerWait* wait, QTimer* watchdog);
    // Runs the command on the worker thread: ZraDownloadServiceSuccess, or the failure state
    // (failed, or cancelled by the user). Leaves no partial file behind.
    uint run(bool testMode);
    // The last download's network objects end with the worker thread (called there).
    void releaseOnWorkerThread();

    // The reply finished (watchers' thread).
    void replyFinished();
    // The reply reported an error (watchers' thread).
    void replyFailed();

    // The user's cancel, from any thread; returns the download it was meant for.
    uint64_t requestCancel();
    // Aborts the reply when `generation` is still the running download (worker thread).
    void abortIfRunning(uint64_t generation);

  private:
    bool _sendDownloadRequest(const QString& url);
    uint _realDownloadFileStart();
    void _watchDownload();
    void _takeDownloadedData();
    void _watchReply(bool watch);

    UpdateServiceClient& m_client;
    const UpdateServiceSettings& m_serviceSettings;
    UpdatePackage& m_package;
    ProgressPacing& m_pacing;
    ServiceDownloadWatchers& m_watchers;
    const std::function<bool()> m_isStopping;

    // Worker-thread objects.
    WorkerWait* m_pWorkerWait = nullptr;
    QTimer* m_pDetectTimer = nullptr;
    QNetworkAccessManager* m_pNetworkManager = nullptr;
    QNetworkReply* m_pDownloadReply = nullptr;
    std::unique_ptr<PackageFileWriter> m_pPackageWriter;
    QByteArray m_receiveBlock;  // what one read of the reply takes, kept between reads
    QString m_qsServerUrl;      // the base address the running download uses

    std::atomic<bool> m_bIsdownloadFileSuccess{false};
    // The current reply has reported an error (set on the worker thread).
    std::atomic<bool> m_bDownloadReplyFailed{false};
    std::atomic<int> m_nDownloadStopped{0};
    std::atomic<bool> m_bIsCancelDownload{false};
    // Counts downloads, so a cancel meant for one never stops the next.
    std::atomic<uint64_t> m_downloadGeneration{0};
};
