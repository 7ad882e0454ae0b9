// Command 1: the package download from the update web service, with its 303 rule, the stall
// watchdog, cancellation, and verification by MD5 and size. The package streams through a
// PackageFileWriter to disk and becomes the package file only once verified.
#include <QDebug>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QTimer>

#include "core/system_util.h"
#include "update/package_file_writer.h"
#include "update/update_service_protocol.h"
#include "update/update_service_request.h"
#include "update/update_timing.h"
#include "update/worker_wait.h"
#include "update/zra_update_handler.h"

namespace {

// Received bytes the network layer may hold before the worker takes them: small blocks keep the
// hashing and the file writes in step with the receive.
constexpr qint64 kReplyBufferBytes = 64 * 1024;

}  // namespace

void CZRAUpdateHandler::_downloadUpdateFile() {
    m_bIsCancelDownload.store(false);
    ++m_downloadGeneration;
    const QString base = _getDownloadServer();
    if (!_readMd5Info(base) || base.isEmpty() || m_qsMD5Info.isEmpty()) {
        _reportDownloadFileFailed(ZraDownloadServiceFailed);
        return;
    }
    _removeOldZraAppFolder();
    CSystemUtil::getInstance()->deleteKestroZiveZraZipFile();
    m_qsServerUrl = base;
    m_bIsdownloadFileSuccess.store(false);

    if (!_sendDownloadRequest(update_protocol::fileUrl(base, m_nInfoId))) {
        qDebug() << "_downloadUpdateFile : networkError-1- = " << m_pDownloadReply->error();
        _reportDownloadFileFailed(ZraDownloadServiceFailed);
        return;
    }
    int status = m_pDownloadReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 303) {
        const QByteArray location = m_pDownloadReply->rawHeader("Location");
        if (!update_protocol::isFollowableRedirect(location)) {
            qDebug() << "_downloadUpdateFile : redirect refused" << location;
            _reportDownloadFileFailed(ZraDownloadServiceFailed);
            return;
        }
        const bool answered = _sendDownloadRequest(update_protocol::locationText(location));
        qDebug() << "_downloadUpdateFile : networkError-2- = " << m_pDownloadReply->error();
        if (!answered) {
            _reportDownloadFileFailed(ZraDownloadServiceFailed);
            return;
        }
        status = m_pDownloadReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    if (status != 200) {
        _reportDownloadFileFailed(ZraDownloadServiceFailed);
        return;
    }
    _realDownloadFileStart();
}

// Replaces the manager (and with it any reply of an earlier download), sends GET and waits for
// the answer's headers, at most the service time-out. True when no error came.
bool CZRAUpdateHandler::_sendDownloadRequest(const QString& url) {
    delete m_pNetworkManager;
    m_pNetworkManager = new QNetworkAccessManager;
    m_bDownloadReplyFailed.store(false);
    m_pDownloadReply =
        m_pNetworkManager->get(serviceRequest(url, m_serviceSettings.sslConfiguration()));
    m_pDownloadReply->setReadBufferSize(kReplyBufferBytes);

    QNetworkReply* reply = m_pDownloadReply;
    bool headersArrived = false;
    QTimer limit;
    limit.setSingleShot(true);
    connect(reply, &QNetworkReply::metaDataChanged, m_pWorkerWait, [&] {
        headersArrived = true;
        m_pWorkerWait->wake();
    });
    connect(reply, &QNetworkReply::finished, m_pWorkerWait, [this] { m_pWorkerWait->wake(); });
    connect(reply, &QNetworkReply::errorOccurred, m_pWorkerWait,
            [this] { m_bDownloadReplyFailed.store(true); });
    connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(update_timing::hostMs(update_timing::kServiceAnswerMs));
    m_pWorkerWait->reset();
    while (!headersArrived && !reply->isFinished()) {
        if (_isStopping()) {
            reply->abort();
            break;
        }
        m_pWorkerWait->wait();
    }
    QObject::disconnect(reply, &QNetworkReply::metaDataChanged, m_pWorkerWait, nullptr);
    QObject::disconnect(reply, &QNetworkReply::finished, m_pWorkerWait, nullptr);
    return reply->error() == QNetworkReply::NoError;
}

void CZRAUpdateHandler::_realDownloadFileStart() {
    m_nDownloadStopped.store(0);
    m_nLastProgressTime.store(0);
    _restartDownloadTime();

    CSystemUtil* util = CSystemUtil::getInstance();
    m_pPackageWriter = std::make_unique<PackageFileWriter>(util->getKestroZiveZraZipFilePath());
    if (!util->createFolder(util->getDataPath()) || !m_pPackageWriter->open()) {
        _reportDownloadFileFailed(ZraDownloadServiceFailed);
        return;
    }

    _connectDownloadSlots(true);
    _takeDownloadedData();
    // The reply may have ended during the header wait, before anything watched it.
    if (m_pDownloadReply->isFinished()) {
        m_nDownloadStopped.store(1);
        m_bIsdownloadFileSuccess.store(!m_bDownloadReplyFailed.load());
    }
    _watchDownload();
    m_pDetectTimer->stop();
    _connectDownloadSlots(false);
    _takeDownloadedData();

    if (!m_bIsdownloadFileSuccess.load()) {
        if (m_bIsCancelDownload.load()) {
            qDebug() << "user cancel download from internet";
            _reportDownloadFileFailed(ZraDownloadServiceCancelled);
        } else {
            qDebug() << "m_bIsdownloadFileSuccess is failed";
            _reportDownloadFileFailed(ZraDownloadServiceFailed);
        }
        return;
    }
    if (m_pPackageWriter->failed()) {
        qDebug() << "_realDownloadFileStart : write file failed";
        _reportDownloadFileFailed(ZraDownloadServiceFailed);
        return;
    }
    const QString hashData = m_pPackageWriter->md5Hex();
    if (hashData != m_qsMD5Info || m_pPackageWriter->size() != qint64(m_nAppSize) ||
        !m_pPackageWriter->commit()) {
        qDebug() << "_realDownloadFileStart : hashData=" << hashData
                 << "m_qsMD5Info=" << m_qsMD5Info << "size=" << m_pPackageWriter->size()
                 << "AppSize=" << m_nAppSize;
        _reportDownloadFileFailed(ZraDownloadServiceFailed);
        return;
    }
    m_pPackageWriter.reset();
    _reportDownloadFileSuccess(ZraDownloadServiceSuccess);
}

// Watch periods: a period with data, or whose silence the service's base address still
// answers, is followed by another; the watch ends when the reply ended or a silent period finds
// the service gone.
void CZRAUpdateHandler::_watchDownload() {
    const int period = update_timing::hostMs(update_timing::kStallWatchMs);
    m_pDetectTimer->stop();
    m_pDetectTimer->start(period);
    m_pWorkerWait->reset();
    for (;;) {
        m_nProgressSeen.store(0);
        if (m_nDownloadStopped.load() == 0 && !_isStopping()) {
            m_pWorkerWait->wait();
        }
        if (m_nDownloadStopped.load() == 1 || _isStopping()) {
            return;
        }
        bool alive = m_nProgressSeen.load() == 1;
        if (!alive) {
            alive = _checkUrlIsResponse(m_qsServerUrl);
        }
        if (!alive) {
            return;
        }
        m_pDetectTimer->stop();
        m_pDetectTimer->start(period);
    }
}

// Takes what the reply holds into the package writer; a failed write ends the transfer.
void CZRAUpdateHandler::_takeDownloadedData() {
    if (!m_pDownloadReply->isOpen()) {
        return;  // aborted
    }
    const QByteArray data = m_pDownloadReply->readAll();
    if (!data.isEmpty() && !m_pPackageWriter->write(data)) {
        m_pDownloadReply->abort();
    }
}

void CZRAUpdateHandler::_connectDownloadSlots(bool connectSlots) {
    if (connectSlots) {
        connect(m_pNetworkManager, &QNetworkAccessManager::finished, this,
                &CZRAUpdateHandler::slot_downloadFileFinished);
        connect(m_pDownloadReply, &QNetworkReply::downloadProgress, this,
                &CZRAUpdateHandler::slot_downloadFileProgress);
        connect(m_pDownloadReply, &QNetworkReply::errorOccurred, this,
                &CZRAUpdateHandler::slot_downloadFileStop);
        connect(m_pDetectTimer, &QTimer::timeout, this,
                &CZRAUpdateHandler::slot_downloadFileDetectTimeout);
        connect(m_pDownloadReply, &QNetworkReply::readyRead, m_pWorkerWait,
                [this] { _takeDownloadedData(); });
    } else {
        disconnect(m_pNetworkManager, nullptr, this, nullptr);
        disconnect(m_pDownloadReply, nullptr, this, nullptr);
        disconnect(m_pDetectTimer, nullptr, this, nullptr);
        QObject::disconnect(m_pDownloadReply, &QNetworkReply::readyRead, m_pWorkerWait, nullptr);
    }
}

void CZRAUpdateHandler::slot_downloadFileProgress(qint64 bytesReceived, qint64 bytesTotal) {
    if (_progressDue(bytesReceived == bytesTotal)) {
        emit sigUpdateNewVersionDownloadProgress(double(bytesReceived) / double(bytesTotal),
                                                 bytesReceived, bytesTotal);
    }
}

void CZRAUpdateHandler::slot_downloadFileFinished(QNetworkReply*) {
    m_nDownloadStopped.store(1);
    m_nProgressSeen.store(0);
    if (!m_bDownloadReplyFailed.load()) {
        m_bIsdownloadFileSuccess.store(true);
    }
    _wakeWorker();
}

void CZRAUpdateHandler::slot_downloadFileStop(QNetworkReply::NetworkError code) {
    m_bIsdownloadFileSuccess.store(false);
    m_nDownloadStopped.store(1);
    m_nProgressSeen.store(0);
    _wakeWorker();
    qDebug() << "network error code:" << code;
}

void CZRAUpdateHandler::slot_downloadFileDetectTimeout() {
    _wakeWorker();
}

void CZRAUpdateHandler::cancelDownloadUpdate() {
    m_bIsCancelDownload.store(true);
    m_nProgressSeen.store(0);
    const uint64_t generation = m_downloadGeneration.load();
    QMutexLocker locker(&m_update_Mutex);
    if (m_pWorkerWait == nullptr) {
        return;
    }
    // The reply belongs to the worker thread: it is aborted there, and only when it is still the
    // download that was running when the user asked.
    QMetaObject::invokeMethod(
        m_pWorkerWait,
        [this, generation] {
            if (generation == m_downloadGeneration.load() && m_pDownloadReply != nullptr &&
                m_pDownloadReply->isRunning()) {
                m_pDownloadReply->abort();
            }
        },
        Qt::QueuedConnection);
}

bool CZRAUpdateHandler::_isStopping() {
    QMutexLocker locker(&m_update_Mutex);
    return m_bStopping;
}

void CZRAUpdateHandler::_wakeWorker() {
    QMutexLocker locker(&m_update_Mutex);
    if (m_pWorkerWait != nullptr) {
        m_pWorkerWait->wake();
    }
}
