#include "update/update_service_download.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "update/package_installation.h"
#include "update/update_service_protocol.h"
#include "update/update_service_request.h"
#include "update/update_timing.h"
#include "update/worker_wait.h"
#include "update/zra_update_codes.h"

namespace {

// Received bytes the network layer may hold before the worker takes them: small blocks keep the
// hashing and the file writes in step with the receive.
constexpr qint64 kReplyBufferBytes = 64 * 1024;

}  // namespace

UpdateServiceDownload::UpdateServiceDownload(Parts parts)
    : m_client(parts.client),
      m_serviceSettings(parts.settings),
      m_package(parts.package),
      m_pacing(parts.pacing),
      m_watchers(parts.watchers),
      m_isStopping(std::move(parts.isStopping)) {}

void UpdateServiceDownload::attachWorker(WorkerWait* wait, QTimer* watchdog) {
    m_pWorkerWait = wait;
    m_pDetectTimer = watchdog;
}

void UpdateServiceDownload::releaseOnWorkerThread() {
    m_pPackageWriter.reset();
    delete m_pNetworkManager;
    m_pNetworkManager = nullptr;
    m_pDownloadReply = nullptr;
}

uint UpdateServiceDownload::run(bool testMode) {
    m_bIsCancelDownload.store(false);
    ++m_downloadGeneration;
    const QString base = m_client._getDownloadServer(testMode);
    if (!m_client._readMd5Info(base) || base.isEmpty() || m_package.m_qsMD5Info.isEmpty()) {
        return ZraDownloadServiceFailed;
    }
    PackageInstallation::_removeOldZraAppFolder();
    CSystemUtil::getInstance()->deleteKestroZiveZraZipFile();
    m_qsServerUrl = base;
    m_bIsdownloadFileSuccess.store(false);

    if (!_sendDownloadRequest(update_protocol::fileUrl(base, m_package.m_nInfoId))) {
        qCDebug(tarpexUpdateLog) << "_downloadUpdateFile : networkError-1- = "
                                 << m_pDownloadReply->error();
        return ZraDownloadServiceFailed;
    }
    int status = m_pDownloadReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 303) {
        const QByteArray location = m_pDownloadReply->rawHeader("Location");
        if (!update_protocol::isFollowableRedirect(location)) {
            qCDebug(tarpexUpdateLog) << "_downloadUpdateFile : redirect refused" << location;
            return ZraDownloadServiceFailed;
        }
        const bool answered = _sendDownloadRequest(update_protocol::locationText(location));
        qCDebug(tarpexUpdateLog) << "_downloadUpdateFile : networkError-2- = "
                                 << m_pDownloadReply->error();
        if (!answered) {
            return ZraDownloadServiceFailed;
        }
        status = m_pDownloadReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    if (status != 200) {
        return ZraDownloadServiceFailed;
    }
    const uint state = _realDownloadFileStart();
    // A package that failed its checks is removed with its writer.
    m_pPackageWriter.reset();
    return state;
}

// Replaces the manager (and with it any reply of an earlier download), sends GET and waits for
// the answer's headers, at most the service time-out. True when no error came.
bool UpdateServiceDownload::_sendDownloadRequest(const QString& url) {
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
    QObject::connect(reply, &QNetworkReply::metaDataChanged, m_pWorkerWait, [&] {
        headersArrived = true;
        m_pWorkerWait->wake();
    });
    QObject::connect(reply, &QNetworkReply::finished, m_pWorkerWait,
                     [this] { m_pWorkerWait->wake(); });
    QObject::connect(reply, &QNetworkReply::errorOccurred, m_pWorkerWait,
                     [this] { m_bDownloadReplyFailed.store(true); });
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(update_timing::hostMs(update_timing::kServiceAnswerMs));
    m_pWorkerWait->reset();
    while (!headersArrived && !reply->isFinished()) {
        if (m_isStopping()) {
            reply->abort();
            break;
        }
        m_pWorkerWait->wait();
    }
    QObject::disconnect(reply, &QNetworkReply::metaDataChanged, m_pWorkerWait, nullptr);
    QObject::disconnect(reply, &QNetworkReply::finished, m_pWorkerWait, nullptr);
    return reply->error() == QNetworkReply::NoError;
}

uint UpdateServiceDownload::_realDownloadFileStart() {
    m_nDownloadStopped.store(0);
    m_pacing.restart();

    CSystemUtil* util = CSystemUtil::getInstance();
    m_pPackageWriter = std::make_unique<PackageFileWriter>(util->getKestroZiveZraZipFilePath());
    if (!util->createFolder(util->getDataPath()) ||
        !m_pPackageWriter->open(qint64(m_package.m_nAppSize))) {
        return ZraDownloadServiceFailed;
    }

    _watchReply(true);
    _takeDownloadedData();
    // The reply may have ended during the header wait, before anything watched it.
    if (m_pDownloadReply->isFinished()) {
        m_nDownloadStopped.store(1);
        m_bIsdownloadFileSuccess.store(!m_bDownloadReplyFailed.load());
    }
    _watchDownload();
    m_pDetectTimer->stop();
    _watchReply(false);
    _takeDownloadedData();

    if (!m_bIsdownloadFileSuccess.load()) {
        if (m_bIsCancelDownload.load()) {
            qCDebug(tarpexUpdateLog) << "user cancel download from internet";
            return ZraDownloadServiceCancelled;
        }
        qCDebug(tarpexUpdateLog) << "m_bIsdownloadFileSuccess is failed";
        return ZraDownloadServiceFailed;
    }
    if (m_pPackageWriter->failed()) {
        qCDebug(tarpexUpdateLog) << "_realDownloadFileStart : write file failed";
        return ZraDownloadServiceFailed;
    }
    const QString hashData = m_pPackageWriter->md5Hex();
    if (hashData != m_package.m_qsMD5Info ||
        m_pPackageWriter->size() != qint64(m_package.m_nAppSize) || !m_pPackageWriter->commit()) {
        qCDebug(tarpexUpdateLog) << "_realDownloadFileStart : hashData=" << hashData
                                 << "m_qsMD5Info=" << m_package.m_qsMD5Info
                                 << "size=" << m_pPackageWriter->size()
                                 << "AppSize=" << m_package.m_nAppSize;
        return ZraDownloadServiceFailed;
    }
    return ZraDownloadServiceSuccess;
}

// Watch periods: a period with data, or whose silence the service's base address still
// answers, is followed by another; the watch ends when the reply ended or a silent period finds
// the service gone.
void UpdateServiceDownload::_watchDownload() {
    const int period = update_timing::hostMs(update_timing::kStallWatchMs);
    m_pDetectTimer->stop();
    m_pDetectTimer->start(period);
    m_pWorkerWait->reset();
    for (;;) {
        m_pacing.clearSeen();
        if (m_nDownloadStopped.load() == 0 && !m_isStopping()) {
            m_pWorkerWait->wait();
        }
        if (m_nDownloadStopped.load() == 1 || m_isStopping()) {
            return;
        }
        bool alive = m_pacing.seen();
        if (!alive) {
            alive = m_client._checkUrlIsResponse(m_qsServerUrl);
        }
        if (!alive) {
            return;
        }
        m_pDetectTimer->stop();
        m_pDetectTimer->start(period);
    }
}

// Takes what the reply holds into the package writer; a failed write ends the transfer. Reads
// what is buffered, into one block kept for the whole download (a block allocated per read
// would be freed again on another thread, and the allocator would keep returning and faulting
// in its memory). The reply buffers at most kReplyBufferBytes, so this is one read as a rule:
// every read posts an event to the network thread (its buffer space came free).
void UpdateServiceDownload::_takeDownloadedData() {
    if (!m_pDownloadReply->isOpen()) {
        return;  // aborted
    }
    if (m_receiveBlock.isEmpty()) {
        m_receiveBlock.resize(kReplyBufferBytes);
    }
    while (m_pDownloadReply->bytesAvailable() > 0) {
        const qint64 read = m_pDownloadReply->read(m_receiveBlock.data(), m_receiveBlock.size());
        if (read <= 0) {
            return;
        }
        if (!m_pPackageWriter->write(m_receiveBlock.constData(), read)) {
            m_pDownloadReply->abort();
            return;
        }
    }
}

// The watchers' slots, and the worker's own reading of what arrives.
void UpdateServiceDownload::_watchReply(bool watch) {
    m_watchers._connectDownloadSlots(m_pNetworkManager, m_pDownloadReply, m_pDetectTimer, watch);
    if (watch) {
        QObject::connect(m_pDownloadReply, &QNetworkReply::readyRead, m_pWorkerWait,
                         [this] { _takeDownloadedData(); });
    } else {
        QObject::disconnect(m_pDownloadReply, &QNetworkReply::readyRead, m_pWorkerWait, nullptr);
    }
}

void UpdateServiceDownload::replyFinished() {
    m_nDownloadStopped.store(1);
    m_pacing.clearSeen();
    if (!m_bDownloadReplyFailed.load()) {
        m_bIsdownloadFileSuccess.store(true);
    }
}

void UpdateServiceDownload::replyFailed() {
    m_bIsdownloadFileSuccess.store(false);
    m_nDownloadStopped.store(1);
    m_pacing.clearSeen();
}

uint64_t UpdateServiceDownload::requestCancel() {
    m_bIsCancelDownload.store(true);
    m_pacing.clearSeen();
    return m_downloadGeneration.load();
}

void UpdateServiceDownload::abortIfRunning(uint64_t generation) {
    if (generation == m_downloadGeneration.load() && m_pDownloadReply != nullptr &&
        m_pDownloadReply->isRunning()) {
        m_pDownloadReply->abort();
    }
}
