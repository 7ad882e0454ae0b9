#include "update/zra_update_handler.h"

#include <QDebug>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QTimer>

#include "core/program_time.h"
#include "core/system_util.h"
#include "update/package_file_writer.h"
#include "update/update_timing.h"
#include "update/worker_wait.h"

CZRAUpdateHandler::CZRAUpdateHandler(UpdaterParts parts)
    : QThread(nullptr),
      m_pTcpClientSocket(std::move(parts.receiverConnection)),
      m_dongleUsbIds(std::move(parts.dongleUsbIds)),
      m_serviceSettings(std::move(parts.serviceSettings)) {
    m_qsDownloadFileVersion.clear();
    _updataInfoReset();
    start(QThread::InheritPriority);
}

CZRAUpdateHandler::~CZRAUpdateHandler() {
    {
        QMutexLocker locker(&m_update_Mutex);
        m_bStopping = true;
        m_update_WaitCond.wakeOne();
        // The slots that normally end the worker's waits run on this thread, which is busy here.
        if (m_pWorkerWait != nullptr) {
            m_pWorkerWait->wake();
        }
    }
    cancelDownloadUpdate();
    wait();
}

void CZRAUpdateHandler::run() {
    m_pNetworkManager = nullptr;
    WorkerWait workerWait;
    QTimer detectTimer;
    {
        QMutexLocker locker(&m_update_Mutex);
        m_pWorkerWait = &workerWait;
    }
    m_pDetectTimer = &detectTimer;
    qDebug("==== %s : %d >>>>>>>>", "run", __LINE__);
    for (;;) {
        m_update_Mutex.lock();
        if (m_update_CommandQueue.empty() && !m_bStopping) {
            qDebug("==== %s : %d m_update_WaitCond.wait >>>>", "run", __LINE__);
            m_update_WaitCond.wait(&m_update_Mutex);
            qDebug("==== %s : %d m_update_WaitCond.wait <<<<", "run", __LINE__);
        }
        if (m_bStopping) {
            m_pWorkerWait = nullptr;
            m_update_Mutex.unlock();
            break;
        }
        if (m_update_CommandQueue.empty()) {
            m_update_Mutex.unlock();
            continue;
        }
        const char command = m_update_CommandQueue.front();
        m_update_CommandQueue.pop_front();
        m_update_Mutex.unlock();
        _runCommand(command);
    }
    // The last download's objects belong to this thread and end with it.
    m_pPackageWriter.reset();
    delete m_pNetworkManager;
    m_pNetworkManager = nullptr;
    m_pDownloadReply = nullptr;
    m_pDetectTimer = nullptr;
}

void CZRAUpdateHandler::setUpdateActive(char command) {
    QMutexLocker locker(&m_update_Mutex);
    const bool wasEmpty = m_update_CommandQueue.empty();
    m_update_CommandQueue.push_back(command);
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

void CZRAUpdateHandler::_updataInfoReset() {
    m_nInfoId = 0;
    m_qsVersion.clear();
    m_qsAppName.clear();
    m_nAppSize = 0;
}

void CZRAUpdateHandler::_reportDownloadFileSuccess(uint state) {
    CSystemUtil* util = CSystemUtil::getInstance();
    util->hideWindowsFile(util->getKestroZiveZraZipFilePath());
    emit sigUpdateDownloadUpdateResult(true, state, m_qsVersion);
}

void CZRAUpdateHandler::_reportDownloadFileFailed(uint state) {
    m_pPackageWriter.reset();
    _removeOldZraAppFolder();
    CSystemUtil::getInstance()->deleteKestroZiveZraZipFile();
    emit sigUpdateDownloadUpdateResult(false, state, QString());
}

qint64 CZRAUpdateHandler::_elapsedDownloadMs() const {
    return programClockMs() - m_downloadStartMs.load();
}

void CZRAUpdateHandler::_restartDownloadTime() {
    m_downloadStartMs.store(programClockMs());
}

bool CZRAUpdateHandler::_progressDue(bool isLast) {
    m_nProgressSeen.store(1);
    const qint64 now = _elapsedDownloadMs();
    if (now - m_nLastProgressTime.load() > update_timing::kProgressSpacingMs || isLast) {
        m_nLastProgressTime.store(now);
        return true;
    }
    return false;
}
