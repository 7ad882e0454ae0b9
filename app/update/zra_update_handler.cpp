/*
 * Runs the updater's commands one after another on a worker thread and turns their results into
 * signals. setUpdateActive() queues a byte, run() takes it out and _runCommand() passes it to the
 * job that does the work. During a service download the reply's end, its error and the watchdog's
 * timeout reach slots on the updater's own thread, which wake the worker again. m_pWorkerWait
 * links the two threads and is touched only under m_update_Mutex.
 */
#include "update/zra_update_handler.h"

#include <QDebug>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QTimer>

#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "update/worker_wait.h"

// The jobs keep references to the settings, the package and the pacing, so those members must stay
// declared before the jobs in the class. The receiver connection is dereferenced here and must not
// be null.
CZRAUpdateHandler::CZRAUpdateHandler(UpdaterParts parts)
    : QThread(nullptr),
      m_pTcpClientSocket(std::move(parts.receiverConnection)),
      m_serviceSettings(std::move(parts.serviceSettings)),
      m_serviceClient(m_serviceSettings, m_package),
      m_serviceDownload({.client = m_serviceClient,
                         .settings = m_serviceSettings,
                         .package = m_package,
                         .pacing = m_pacing,
                         .watchers = *this,
                         .isStopping = [this] { return _isStopping(); }}),
      m_receiverDownload(
          {.connection = *m_pTcpClientSocket,
           .dongleUsbIds = std::move(parts.dongleUsbIds),
           .package = m_package,
           .pacing = m_pacing,
           .progress = [this](qint64 filled,
                              qint64 total) { _emitDownloadProgress(filled, total); }}),
      m_installation(m_pacing, [this](qint64 filecount, qint64 totalFiles) {
          emit sigSaveFileProgress(double(filecount) / double(totalFiles), filecount, totalFiles);
      }) {
    // The description is reset before start(), while no worker can be reading it.
    _updataInfoReset();
    start(QThread::InheritPriority);
}

// The worker loop: sleeps while the queue is empty and runs one command at a time, in the order
// queued, until the updater is destroyed. Its wait and the service download's watchdog belong to
// this thread and end with it.
void CZRAUpdateHandler::run() {
    // Created inside run() so that both objects belong to the worker thread; the QThread object
    // itself belongs to the thread that created it.
    WorkerWait workerWait;
    QTimer detectTimer;
    {
        QMutexLocker locker(&m_update_Mutex);
        m_pWorkerWait = &workerWait;
    }
    m_serviceDownload.attachWorker(&workerWait, &detectTimer);
    qCDebug(tarpexUpdateLog, "==== %s : %d >>>>>>>>", "run", __LINE__);
    for (;;) {
        m_update_Mutex.lock();
        if (m_update_CommandQueue.empty() && !m_bStopping) {
            qCDebug(tarpexUpdateLog, "==== %s : %d m_update_WaitCond.wait >>>>", "run", __LINE__);
            m_update_WaitCond.wait(&m_update_Mutex);
            qCDebug(tarpexUpdateLog, "==== %s : %d m_update_WaitCond.wait <<<<", "run", __LINE__);
        }
        // Stopping goes before the queue: commands still waiting are dropped without a result
        // signal.
        if (m_bStopping) {
            // Cleared under the mutex before the wait object goes out of scope, so no other thread
            // can wake or post to a dead object.
            m_pWorkerWait = nullptr;
            m_update_Mutex.unlock();
            break;
        }
        // The wait may return without a command, so the queue is checked again before front().
        if (m_update_CommandQueue.empty()) {
            m_update_Mutex.unlock();
            continue;
        }
        const char command = m_update_CommandQueue.front();
        m_update_CommandQueue.pop_front();
        // Released before the command runs: _isStopping() and _wakeWorker() take this mutex, which
        // is not recursive, and callers must be able to queue or cancel meanwhile.
        m_update_Mutex.unlock();
        _runCommand(command);
    }
    // The last download's objects belong to this thread and end with it.
    m_serviceDownload.releaseOnWorkerThread();
    m_serviceDownload.attachWorker(nullptr, nullptr);
}

CZRAUpdateHandler::~CZRAUpdateHandler() {
    {
        QMutexLocker locker(&m_update_Mutex);
        m_bStopping = true;
        // Reaches a worker asleep on an empty queue; the wake() below reaches one that is waiting
        // inside a command.
        m_update_WaitCond.wakeOne();
        // The slots that normally end the worker's waits run on this thread, which is busy here.
        if (m_pWorkerWait != nullptr) {
            m_pWorkerWait->wake();
        }
    }
    // Must stay outside the block above, because it locks the same mutex.
    cancelDownloadUpdate();
    // Joins the worker before the members it uses are destroyed.
    wait();
}

void CZRAUpdateHandler::setUpdateActive(char command) {
    QMutexLocker locker(&m_update_Mutex);
    const bool wasEmpty = m_update_CommandQueue.empty();
    m_update_CommandQueue.push_back(command);
    // The single worker sleeps only on an empty queue, so a command added behind another needs no
    // wake. Duplicates are kept: two checks give two results.
    if (wasEmpty) {
        m_update_WaitCond.wakeOne();
    }
}

void CZRAUpdateHandler::_runCommand(char command) {
    switch (command) {
        case ZraUpdateCheck:
            _checkUpdate();
            break;
        case ZraUpdateDownloadFromService:
            _downloadUpdateFile();
            break;
        case ZraUpdateDownloadFromDevice:
            _downloadUpdateFileFromDevice();
            break;
        case ZraUpdateInstall:
            _installUpdateFile();
            break;
        default:
            break;
    }
}

void CZRAUpdateHandler::_checkUpdate() {
    // The result is 0 when the query succeeds and 1 otherwise. The test mode is read when the
    // command runs, not when it is queued.
    emit sigUpdateCheckNewVersionResult(m_serviceClient.queryPackage(m_bIsTestMode.load()) ? 0 : 1);
}

void CZRAUpdateHandler::_downloadUpdateFile() {
    const uint state = m_serviceDownload.run(m_bIsTestMode.load());
    // A cancel also takes the failure path, with state 3 telling it apart from a failed download
    // (2).
    if (state == ZraDownloadServiceSuccess) {
        _reportDownloadFileSuccess(state);
    } else {
        _reportDownloadFileFailed(state);
    }
}

void CZRAUpdateHandler::_downloadUpdateFileFromDevice() {
    const uint state = m_receiverDownload.run();
    // Success is 1 here, not 0 as for the service, so the two checks cannot be shared.
    if (state == ZraDownloadDeviceSuccess) {
        _reportDownloadFileSuccess(state);
    } else {
        _reportDownloadFileFailed(state);
    }
}

void CZRAUpdateHandler::_installUpdateFile() {
    emit sigInstallFileResult(m_installation._installUpdateFile());
}

void CZRAUpdateHandler::_updataInfoReset() {
    m_package.resetDescription();
}

void CZRAUpdateHandler::_reportDownloadFileSuccess(uint state) {
    CSystemUtil* util = CSystemUtil::getInstance();
    util->hideWindowsFile(util->getKestroZiveZraZipFilePath());
    emit sigUpdateDownloadUpdateResult(true, state, m_package.m_qsVersion);
}

// Cleans up before emitting, so a listener that reacts by queuing a new download does not race
// with the removal. The version is left empty.
void CZRAUpdateHandler::_reportDownloadFileFailed(uint state) {
    PackageInstallation::_removeOldZraAppFolder();
    CSystemUtil::getInstance()->deleteKestroZiveZraZipFile();
    emit sigUpdateDownloadUpdateResult(false, state, QString());
}

// The first value is a fraction, not a percentage: 5000000 of 20000000 bytes gives 0.25.
void CZRAUpdateHandler::_emitDownloadProgress(qint64 downloadedBytes, qint64 totalBytes) {
    emit sigUpdateNewVersionDownloadProgress(double(downloadedBytes) / double(totalBytes),
                                             downloadedBytes, totalBytes);
}

void CZRAUpdateHandler::_connectDownloadSlots(QNetworkAccessManager* manager, QNetworkReply* reply,
                                              QTimer* watchdog, bool connectSlots) {
    // The connections without an explicit type are queued, since the signals come from the worker
    // thread and this object lives on another.
    if (connectSlots) {
        connect(manager, &QNetworkAccessManager::finished, this,
                &CZRAUpdateHandler::slot_downloadFileFinished);
        // Runs where the reply reports each received block (the worker thread): only a due
        // progress is queued to this thread.
        connect(reply, &QNetworkReply::downloadProgress, this,
                &CZRAUpdateHandler::slot_downloadFileProgress, Qt::DirectConnection);
        connect(reply, &QNetworkReply::errorOccurred, this,
                &CZRAUpdateHandler::slot_downloadFileStop);
        connect(watchdog, &QTimer::timeout, this,
                &CZRAUpdateHandler::slot_downloadFileDetectTimeout);
    } else {
        // Drops every connection from these three objects to the updater. The watchdog serves all
        // downloads of the worker, so connections left on it would add up and one timeout would
        // call the slot several times.
        disconnect(manager, nullptr, this, nullptr);
        disconnect(reply, nullptr, this, nullptr);
        disconnect(watchdog, nullptr, this, nullptr);
    }
}

void CZRAUpdateHandler::slot_downloadFileProgress(qint64 bytesReceived, qint64 bytesTotal) {
    // The last block, where both counts are equal, is marked as final so that the pacing does not
    // hold back the end of the progress.
    if (m_pacing.due(bytesReceived == bytesTotal)) {
        QMetaObject::invokeMethod(
            this,
            [this, bytesReceived, bytesTotal] { _emitDownloadProgress(bytesReceived, bytesTotal); },
            Qt::QueuedConnection);
    }
}

void CZRAUpdateHandler::slot_downloadFileFinished(QNetworkReply*) {
    // Recorded before the wake, so that the worker finds the new state when it resumes.
    m_serviceDownload.replyFinished();
    _wakeWorker();
}

void CZRAUpdateHandler::slot_downloadFileStop(QNetworkReply::NetworkError code) {
    m_serviceDownload.replyFailed();
    _wakeWorker();
    qCDebug(tarpexUpdateLog) << "network error code:" << code;
}

void CZRAUpdateHandler::slot_downloadFileDetectTimeout() {
    // Tells the download nothing: the worker resumes with neither an end nor an error recorded by
    // this slot.
    _wakeWorker();
}

void CZRAUpdateHandler::cancelDownloadUpdate() {
    // Taken before the abort is queued: if download 4 was cancelled and download 5 is running when
    // the call arrives, the numbers differ and 5 goes on.
    const uint64_t generation = m_serviceDownload.requestCancel();
    QMutexLocker locker(&m_update_Mutex);
    // Null before the worker has started its loop and after it has left it; there is no thread to
    // run an abort then.
    if (m_pWorkerWait == nullptr) {
        return;
    }
    // The reply belongs to the worker thread: it is aborted there, and only when it is still the
    // download that was running when the user asked.
    QMetaObject::invokeMethod(
        m_pWorkerWait, [this, generation] { m_serviceDownload.abortIfRunning(generation); },
        Qt::QueuedConnection);
}

// Locks the mutex, so it must not be called with m_update_Mutex held.
bool CZRAUpdateHandler::_isStopping() {
    QMutexLocker locker(&m_update_Mutex);
    return m_bStopping;
}

void CZRAUpdateHandler::_wakeWorker() {
    QMutexLocker locker(&m_update_Mutex);
    // A queued slot can still arrive after the worker has ended, when there is nothing left to
    // wake.
    if (m_pWorkerWait != nullptr) {
        m_pWorkerWait->wake();
    }
}
