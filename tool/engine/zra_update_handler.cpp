/*
 * Checks for, downloads and unpacks up to three update packages on one worker thread. Callers
 * queue single-character commands under a mutex; the worker takes them in order, carries each to
 * its end and answers by signal. The check picks an answering base address and fills one record
 * per package kind, the download adds the MD5 and fetches the file, and the unpack compares the
 * MD5 again before extracting. The commands therefore build on each other in that order: the later
 * two pass over a record whose info_id is still 0.
 */
#include "zra_update_handler.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <memory>

#include "core/platform_paths.h"
#include "mendor_log_categories.h"
#include "package_unpack.h"
#include "system_util.h"
#include "update/update_service_protocol.h"
#include "update/update_service_request.h"
#include "verified_packages.h"

namespace {

constexpr char kStopCommand = static_cast<char>(0xFF);  // ends the worker; never queued by users
constexpr int kProbeWaitMs = 5000;
constexpr int kStallWaitMs = 5000;
// The version and MD5 answers and the download headers are waited for this long at most.
constexpr int kAnswerWaitMs = 30000;
constexpr qint64 kMaxAnswerBytes = 64 * 1024;
constexpr qint64 kProgressReportMs = 500;
constexpr qint64 kWritePieceBytes = 1024;
constexpr int kRandomNameLength = 12;
constexpr int kSimplifiedChinese = 0;

// Indexed by package kind, like m_records and the zip paths in _updataInfoReset, so the order here
// must stay that of the UPDATE_KIND values.
constexpr std::array<const char*, 3> kQueryParameters{"USB", "KESTRO_ZIVE_LITE_OTA_WIN",
                                                      "KESTRO_ONE_FW_OTA"};

// Version answers carry the two integers as strings of decimal digits; a member of another type
// reads as an empty text, and an empty or non-numeric text as 0.
QString memberText(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isString() ? value.toString() : QString();
}

// A body that is no JSON object leaves the record as reset, with info_id 0, which _checkNewVersion
// takes as a failure. The same comes of an Info_id sent as the number 42 instead of the text "42",
// since only strings are read.
void parseVersionAnswer(const QByteArray& body, UpdateFileInfoTag& record) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        return;
    }
    const QJsonObject object = document.object();
    record.info_id = memberText(object, "Info_id").toInt();
    record.qsVersion = memberText(object, "Version");
    record.qsAppName = memberText(object, "AppName");
    record.appSize = memberText(object, "AppSize").toInt();
}

// Redirects lead only to another http or https address of a named server.
bool isFollowableLocation(const QByteArray& location) {
    const QUrl target(update_protocol::locationText(location));
    // A relative target has no host and is refused here, as is any scheme other than the two
    // named.
    return target.isValid() && !target.host().isEmpty() &&
           (target.scheme() == QLatin1String("https") || target.scheme() == QLatin1String("http"));
}

QString md5OfBytes(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Waits for the answer's headers (or its end), at most `hostLimitMs`.
void waitForHeaders(QNetworkReply* reply, int hostLimitMs) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // On timeout the reply is aborted, which makes it emit finished and so ends the loop too. The
    // caller sees the timeout as the reply's error.
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(hostLimitMs);
    // Headers or an end that came before the connections above were made would not be signalled
    // again, so the state is looked at before the loop is entered.
    if (!reply->isFinished() &&
        !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        loop.exec();
    }
}

int statusOf(QNetworkReply* reply) {
    // Without a status the attribute is invalid and reads as 0, which matches neither 200 nor 303
    // in the callers.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}  // namespace

CZRAUpdateHandler* CZRAUpdateHandler::getInstance() {
    // Creating the instance also starts its worker thread. The static holds a pointer, so the end
    // of the program does not run the destructor; stopAndWait is what ends the worker.
    static CZRAUpdateHandler* const instance =
        new CZRAUpdateHandler(UpdateServerLists::fromEnvironment());
    return instance;
}

CZRAUpdateHandler::CZRAUpdateHandler(UpdateServerLists servers, QObject* parent)
    : QThread(parent), m_servers(std::move(servers)), m_ssl(m_servers.sslConfiguration()) {
    // The records are set up before the thread starts; from then on the worker resets them itself
    // at the beginning of each check.
    _updataInfoReset();
    start(QThread::InheritPriority);
}

CZRAUpdateHandler::~CZRAUpdateHandler() {
    // The worker uses the members, and a QThread must not be destroyed while it runs, so it has to
    // end first.
    stopAndWait();
}

void CZRAUpdateHandler::stopAndWait() {
    {
        // The lock is released before wait(): the worker needs the mutex to fetch the stop
        // command, and waiting with it held would block both for good. The stop command goes
        // behind those already queued, so these are still carried out first. A second call finds
        // m_ending set and only waits.
        const QMutexLocker lock(&m_mutex);
        if (!m_ending) {
            m_ending = true;
            m_commands.push_back(kStopCommand);
            m_commandQueued.wakeOne();
        }
    }
    wait();
}

void CZRAUpdateHandler::setNeedUpdateType(bool zra, bool run, bool kestroOneFw) {
    // The flags are read afresh by each step. A kind switched on after the check still has info_id
    // 0 in its record, so download and unpack pass it over until another check fills it.
    m_needZra = zra;
    m_needRun = run;
    m_needKestroOneFw = kestroOneFw;
}

void CZRAUpdateHandler::setUpdateActive(char command) {
    const QMutexLocker lock(&m_mutex);
    if (m_ending) {
        return;
    }
    // The worker sleeps only while the queue is empty, so a command added behind others needs no
    // wake-up. Once m_ending is set, commands are dropped, since nothing would fetch them after
    // the stop.
    const bool wasEmpty = m_commands.empty();
    m_commands.push_back(command);
    if (wasEmpty) {
        m_commandQueued.wakeOne();
    }
}

bool CZRAUpdateHandler::isNeeded(int kind) const {
    switch (kind) {
        case UPDATE_KIND_ZRA:
            return m_needZra;
        case UPDATE_KIND_RUN:
            return m_needRun;
        default:
            return m_needKestroOneFw;
    }
}

void CZRAUpdateHandler::run() {
    qCDebug(mendorEngineLog, "==== %s : %d >>>>>>>>", "CZRAUpdateHandler::run", __LINE__);
    for (;;) {
        char command = 0;
        {
            // The lock covers only the taking of a command, not its execution, so setUpdateActive
            // does not block for the length of a download.
            const QMutexLocker lock(&m_mutex);
            // Waiting gives up the mutex while asleep and can end without a command being there,
            // hence the loop instead of a single test.
            while (m_commands.empty()) {
                m_commandQueued.wait(&m_mutex);
            }
            command = m_commands.front();
            m_commands.pop_front();
        }
        switch (command) {
            case kStopCommand:
                return;
            case UPDATE_COMMAND_CHECK:
                _checkNewVersion();
                break;
            case UPDATE_COMMAND_DOWNLOAD:
                _downloadNewVersion();
                break;
            case UPDATE_COMMAND_UNPACK:
                _unzipUpdateFile();
                break;
            default:
                break;
        }
    }
}

void CZRAUpdateHandler::_updataInfoReset() {
    // Without a base address and with info_id 0, nothing found by an earlier check can be used by
    // a later download.
    m_base.clear();
    CSystemUtil* const util = CSystemUtil::getInstance();
    const QString zipFiles[] = {util->getZraZipFilePath(), util->getRunZipFilePath(),
                                util->getKestroOneZipFilePath()};
    for (int kind = 0; kind < 3; ++kind) {
        m_records[kind] = UpdateFileInfoTag{};
        m_records[kind].type = kind;
        m_records[kind].zipFilePath = zipFiles[kind];
    }
}

bool CZRAUpdateHandler::_checkUrlIsResponse(const QString& base) {
    if (m_isTestMode) {
        qCDebug(mendorEngineLog) << "CZRAUpdateHandler : _checkUrlIsResponse qsUrl = " << base;
    }
    const ServiceAnswer answer = getAndWait(update_protocol::probeUrl(base), m_ssl,
                                            hostTimerMs(kProbeWaitMs), kMaxAnswerBytes);
    if (answer.error == QNetworkReply::OperationCanceledError) {
        qCDebug(mendorEngineLog, "slot_checkUrlTimeout");
    }
    // The body is not looked at: a probe that ends without a network error counts as an answer,
    // whatever it contains.
    const bool isWork = answer.error == QNetworkReply::NoError;
    qCDebug(mendorEngineLog) << "CZRAUpdateHandler : isWork =" << isWork;
    return isWork;
}

QString CZRAUpdateHandler::_firstAnsweringBase(const QStringList& bases) {
    // The list order is the order of preference. Addresses are tried one after another, so a
    // silent one can cost a whole probe wait before the next is asked.
    for (const QString& base : bases) {
        if (_checkUrlIsResponse(base)) {
            return base;
        }
    }
    return QString();
}

void CZRAUpdateHandler::_checkNewVersion() {
    _updataInfoReset();
    // Systems in another language try the worldwide servers first and fall back to those for
    // China; with simplified Chinese only the latter are tried.
    if (CSystemUtil::getInstance()->getSystemLangID() != kSimplifiedChinese) {
        m_base = _firstAnsweringBase(m_servers.worldWideFor(m_isTestMode));
    }
    if (m_base.isEmpty()) {
        m_base = _firstAnsweringBase(m_servers.chinaFor(m_isTestMode));
    }
    if (m_base.isEmpty()) {
        emit sigUpdateCheckNewVersionResult(1);
        return;
    }
    // Each way out of the check emits the result exactly once. The first needed kind that fails
    // ends it with 1, while records filled before that keep their values until the next check.
    for (int kind = 0; kind < 3; ++kind) {
        if (!isNeeded(kind)) {
            continue;
        }
        UpdateFileInfoTag& record = m_records[kind];
        const QString url = update_protocol::versionQueryUrl(m_base, kQueryParameters[kind]);
        if (m_isTestMode) {
            qCDebug(mendorEngineLog) << "_checkUpdate : qsUrl = " << url;
        }
        const ServiceAnswer answer =
            getAndWait(url, m_ssl, hostTimerMs(kAnswerWaitMs), kMaxAnswerBytes);
        if (answer.error != QNetworkReply::NoError) {
            qCDebug(mendorEngineLog) << "failure:" << answer.errorText;
            emit sigUpdateCheckNewVersionResult(1);
            return;
        }
        parseVersionAnswer(answer.body, record);
        if (m_isTestMode) {
            qCDebug(mendorEngineLog)
                << "type=" << kind << "stUpdateInfo.info_id = " << record.info_id
                << "stUpdateInfo.qsVersion = " << record.qsVersion
                << "stUpdateInfo.qsAppName = " << record.qsAppName
                << "stUpdateInfo.appSize = " << record.appSize;
        }
        if (record.info_id == 0) {
            emit sigUpdateCheckNewVersionResult(1);
            return;
        }
    }
    emit sigUpdateCheckNewVersionResult(0);
}

void CZRAUpdateHandler::_reportDownloadFailure() {
    emit sigUpdateDownloadUpdateResult(false, QString(), QString());
}

void CZRAUpdateHandler::_downloadNewVersion() {
    m_totalBytes = 0;
    // A kind starts as present, so one that is passed over adds nothing to the total and is not
    // fetched.
    std::array<int, 3> present{1, 1, 1};
    // All packages are confirmed before the first is fetched, so that progress is measured against
    // the final total. With needed packages of 3000 and 2000 bytes, the first already on disk,
    // m_totalBytes becomes 2000.
    for (int kind = 0; kind < 3; ++kind) {
        if (!isNeeded(kind) || m_records[kind].info_id <= 0) {
            continue;
        }
        present[kind] = _confirmUpdateFileIsExist(m_records[kind]);
        if (present[kind] < 0) {
            _reportDownloadFailure();
            return;
        }
        if (present[kind] == 0) {
            m_totalBytes += m_records[kind].appSize;
        }
    }
    m_finishedBytes = 0;
    for (int kind = 0; kind < 3; ++kind) {
        if (isNeeded(kind) && m_records[kind].info_id > 0 && present[kind] == 0 &&
            !_downloadUpdateFile(m_records[kind])) {
            // The failure signal has already been sent by _downloadUpdateFile; another one here
            // would report it twice.
            return;
        }
    }
    // Reached without any transfer when every needed package was already on disk.
    emit sigUpdateDownloadUpdateResult(true, m_records[UPDATE_KIND_ZRA].qsVersion,
                                       m_records[UPDATE_KIND_RUN].qsVersion);
}

// Returns 1 when the file on disk has the service's MD5, 0 when it must be downloaded and -1 on
// failure. It also stores that MD5 in the record, where _downloadUpdateFile and _unzipUpdateFile
// need it, and removes a file that does not match.
int CZRAUpdateHandler::_confirmUpdateFileIsExist(UpdateFileInfoTag& record) {
    if (record.qsAppName.isEmpty() || m_base.isEmpty()) {
        return -1;
    }
    const int hostLimit = hostTimerMs(kAnswerWaitMs);
    const ServiceAnswer answer =
        getAndWait(update_protocol::md5Url(m_base, static_cast<uint32_t>(record.info_id)), m_ssl,
                   hostLimit, kMaxAnswerBytes);
    if (answer.error != QNetworkReply::NoError) {
        qCDebug(mendorEngineLog) << "_confirmUpdateFileIsExist - error1 = " << answer.error;
        return -1;
    }
    // A status other than 200 and 303 leaves md5 as it was. If that is empty, the file on disk
    // does not count as present, and _downloadUpdateFile then reports the failure.
    if (answer.status == 200) {
        record.md5 = update_protocol::md5Text(answer.body);
    } else if (answer.status == 303) {
        if (!isFollowableLocation(answer.location)) {
            qCDebug(mendorEngineLog)
                << "_confirmUpdateFileIsExist - error2 = " << QNetworkReply::ProtocolFailure;
            return -1;
        }
        // One redirect is followed, and the body found there is read as the MD5 text.
        const ServiceAnswer moved = getAndWait(update_protocol::locationText(answer.location),
                                               m_ssl, hostLimit, kMaxAnswerBytes);
        if (moved.error != QNetworkReply::NoError) {
            qCDebug(mendorEngineLog) << "_confirmUpdateFileIsExist - error2 = " << moved.error;
            return -1;
        }
        record.md5 = update_protocol::md5Text(moved.body);
    }
    const QString hostPath = platformPath(record.zipFilePath);
    if (QFile::exists(hostPath) && !record.md5.isEmpty() &&
        md5OfFile(record.zipFilePath) == record.md5) {
        return 1;
    }
    if (QFile::exists(hostPath)) {
        QFile::remove(hostPath);
    }
    return 0;
}

// Each path that returns false has emitted the failure signal once, here or in
// _realDownloadFileStart, and the caller relies on that. Needs the MD5 that
// _confirmUpdateFileIsExist put into the record.
bool CZRAUpdateHandler::_downloadUpdateFile(UpdateFileInfoTag& record) {
    if (m_base.isEmpty() || record.info_id == 0 || record.md5.isEmpty()) {
        _reportDownloadFailure();
        return false;
    }
    const int hostLimit = hostTimerMs(kAnswerWaitMs);
    // The manager owns its replies as their parent, so the reply must go first. Declared after the
    // manager, it is destroyed before it; the redirect below likewise resets the reply before
    // replacing the manager.
    auto manager = std::make_unique<QNetworkAccessManager>();
    std::unique_ptr<QNetworkReply> reply(manager->get(serviceRequest(
        update_protocol::fileUrl(m_base, static_cast<uint32_t>(record.info_id)), m_ssl)));
    waitForHeaders(reply.get(), hostLimit);
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(mendorEngineLog) << "_downloadUpdateFile : networkError-1- = " << reply->error();
        _reportDownloadFailure();
        return false;
    }
    if (statusOf(reply.get()) == 303) {
        const QByteArray location = reply->rawHeader("Location");
        reply.reset();
        if (!isFollowableLocation(location)) {
            qCDebug(mendorEngineLog)
                << "_downloadUpdateFile : networkError-2- = " << QNetworkReply::ProtocolFailure;
            _reportDownloadFailure();
            return false;
        }
        manager = std::make_unique<QNetworkAccessManager>();
        reply.reset(manager->get(serviceRequest(update_protocol::locationText(location), m_ssl)));
        waitForHeaders(reply.get(), hostLimit);
        qCDebug(mendorEngineLog) << "_downloadUpdateFile : networkError-2- = " << reply->error();
    }
    // Only a 200 leads on to the transfer, so a second 303 after the followed one ends as a
    // failure.
    if (reply->error() != QNetworkReply::NoError || statusOf(reply.get()) != 200) {
        _reportDownloadFailure();
        return false;
    }
    return _realDownloadFileStart(reply.get(), record);
}

// The transfer goes on while bytes arrive; a period of 5 s without any counts as progress only
// while the service's base address still answers.
bool CZRAUpdateHandler::_realDownloadFileStart(QNetworkReply* reply, UpdateFileInfoTag& record) {
    m_lastReportMs = 0;
    m_packageClock.restart();
    bool progressSeen = false;
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    const auto progress = QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                                           [&](qint64 received, qint64) {
                                               progressSeen = true;
                                               // A body beyond the announced size is no package of
                                               // the service's.
                                               if (received > record.appSize) {
                                                   // Aborting finishes the reply with an error, so the
                                                   // failure is reported once, after the loop. With an
                                                   // appSize of 1000, a count of 1001 is enough.
                                                   reply->abort();
                                                   return;
                                               }
                                               _reportProgress(received);
                                           });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The reply may have finished before the signal was connected; entering the loop then would
    // wait for the stall timer for nothing.
    while (!reply->isFinished()) {
        progressSeen = false;
        // Arriving bytes do not restart the timer; they only let the next period begin. If bytes
        // come shortly after a period starts and then stop, that period still ends as progress,
        // and only the end of the next one, nearly 10 s after the last byte, leads to the probe.
        stall.start(hostTimerMs(kStallWaitMs));
        loop.exec();
        if (reply->isFinished()) {
            break;
        }
        if (!progressSeen && !_checkUrlIsResponse(m_base)) {
            reply->abort();
            break;
        }
    }
    // The handler refers to local variables of this function, while the reply lives on in the
    // caller, so the connection must not outlast the call.
    QObject::disconnect(progress);
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(mendorEngineLog) << "network error code:" << reply->error();
        qCDebug(mendorEngineLog, "m_bIsdownloadFileSuccess is failed");
        _reportDownloadFailure();
        return false;
    }
    CSystemUtil::getInstance()->createFolder(CSystemUtil::getInstance()->getDownloadFolderPath());
    QFile file(platformPath(record.zipFilePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        _reportDownloadFailure();
        return false;
    }
    const QByteArray body = reply->readAll();
    // The whole body is held in memory and compared before a byte of it is written. On a mismatch
    // the file, just emptied by opening, is removed, so nothing unverified stays under the
    // package's path.
    if (md5OfBytes(body) != record.md5 || body.size() != record.appSize) {
        file.close();
        file.remove();
        _reportDownloadFailure();
        return false;
    }
    bool written = true;
    // A body of 2500 bytes goes out as 1024, 1024 and 452; the first short write ends the loop.
    for (qint64 offset = 0; offset < body.size() && written; offset += kWritePieceBytes) {
        const qint64 piece = qMin(kWritePieceBytes, body.size() - offset);
        written = file.write(body.constData() + offset, piece) == piece;
    }
    // The bytes the file still holds in its buffer must reach the disk as well: a package counts
    // as downloaded only once every byte is written.
    written = written && file.flush();
    file.close();
    if (!written) {
        qCDebug(mendorEngineLog, "_realDownloadFileStart : write file failed");
        _reportDownloadFailure();
        return false;
    }
    // Counted only after the package is written. _reportProgress adds the running package's bytes
    // to this sum, so the progress continues across packages instead of starting again at 0.
    m_finishedBytes += record.appSize;
    return true;
}

void CZRAUpdateHandler::_reportProgress(qint64 received) {
    const qint64 downloaded = m_finishedBytes + received;
    const qint64 elapsed = m_packageClock.elapsedMs();
    // After a report at 1200 ms, a call at 1700 is still held back and one at 1701 goes through.
    // The call that reaches the total is let through at any time, so that the final state is
    // reported.
    if (elapsed - m_lastReportMs <= kProgressReportMs && downloaded != m_totalBytes) {
        return;
    }
    m_lastReportMs = elapsed;
    const qint64 elapsedSeconds = elapsed / 1000;
    const qint32 remaining = static_cast<qint32>(m_totalBytes - downloaded);
    const double speed =
        static_cast<double>(downloaded) / 1024.0 / static_cast<double>(elapsedSeconds);
    QJsonObject object;
    // The total is sent as text, while the other values are JSON numbers; a reader has to convert
    // it.
    object.insert(QStringLiteral("totalBytes"), QString::number(m_totalBytes));
    object.insert(QStringLiteral("downloadedBytes"), static_cast<double>(downloaded));
    // A fraction, not a number of percent: 2000 finished bytes and 500 received of a total of 5000
    // give 0.5. Without a total the value is NaN, which QJsonDocument writes as null.
    object.insert(QStringLiteral("downloadPercentage"),
                  m_totalBytes > 0 ? static_cast<double>(downloaded) / m_totalBytes : std::nan(""));
    object.insert(QStringLiteral("elapsedTime"), static_cast<double>(elapsedSeconds));
    object.insert(QStringLiteral("remainingBytes"), remaining);
    object.insert(QStringLiteral("speed"), speed);
    object.insert(QStringLiteral("remainingTime"), remaining / 1024.0 / speed);
    emit sigUpdateNewVersionDownloadProgress(
        QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// Works all or nothing: if one part fails, the folders made in this run are removed and the member
// folders keep their previous values.
void CZRAUpdateHandler::_unzipUpdateFile() {
    struct Part {
        int kind;
        const char* pattern;
        const char* prefix;
        QString* member;
    };
    // One package can fill several folders: each row extracts the entries of one prefix from the
    // package of its kind, so the first and the second package are each gone through twice.
    const Part parts[] = {
        {UPDATE_KIND_ZRA, "%1/VelmoKestroD_fw-%2/", "fw", &m_zraFwFolder},
        {UPDATE_KIND_ZRA, "%1/VelmoKestroD-%2/", "usb", &m_zraFolder},
        {UPDATE_KIND_RUN, "%1/VelmoKestroR_fw-%2/", "fw", &m_runFwFolder},
        {UPDATE_KIND_RUN, "%1/VelmoKestroR-%2/", "kestroRun", &m_runFolder},
        {UPDATE_KIND_KESTRO_ONE_FW, "%1/VelmoKestroOne_fw-%2/", "fw", &m_kestroOneFwFolder},
    };
    CSystemUtil* const util = CSystemUtil::getInstance();
    const QString temporary = util->getTempPath();
    QStringList made;
    std::array<QString, std::size(parts)> folders;
    bool failed = temporary.isEmpty();
    for (size_t index = 0; index < std::size(parts) && !failed; ++index) {
        const Part& part = parts[index];
        const UpdateFileInfoTag& record = m_records[part.kind];
        if (!isNeeded(part.kind) || record.info_id == 0) {
            continue;
        }
        // The package is the one the service vouched for, whatever happened to the file since.
        if (record.md5.isEmpty() || md5OfFile(record.zipFilePath) != record.md5) {
            qCDebug(mendorEngineLog)
                << "_unzipUpdateFile : package does not match its MD5 =>" << record.zipFilePath;
            failed = true;
            break;
        }
        VerifiedPackages::instance().remember(record.zipFilePath, record.md5);
        QString folder;
        // With the temporary folder C:/T and the random name abc, the second row gives
        // C:/T/VelmoKestroD-abc/. Both values go into a single arg call, so a %2 occurring in the
        // temporary path is not taken for a place marker.
        do {
            folder = QString::fromLatin1(part.pattern)
                         .arg(temporary, util->getRandomString(kRandomNameLength))
                         .replace(QLatin1Char('\\'), QLatin1Char('/'));
        } while (QDir(platformPath(folder)).exists());
        // mkdir makes only the last level and fails on a folder that exists. The temporary folder
        // must therefore be there already, and a name taken since the test above ends in failure
        // rather than in a shared folder.
        if (!QDir().mkdir(platformPath(folder))) {
            failed = true;
            break;
        }
        // Noted before the extraction, so that a half-filled folder is removed as well when the
        // extraction fails.
        made << folder;
        folders[index] = folder;
        failed = do_extractTargerFolder(record.zipFilePath, folder, QLatin1String(part.prefix),
                                        nullptr) != 0;
    }
    if (failed) {
        for (const QString& folder : made) {
            removeFolderWithContents(folder);
        }
        emit sigUnzipUpdateFileResult(false, QString(), QString(), QString(), QString(), QString());
        return;
    }
    for (size_t index = 0; index < std::size(parts); ++index) {
        // A part that was passed over has no folder here; its member keeps its value, and the
        // signal below carries that value.
        if (!folders[index].isEmpty()) {
            *parts[index].member = folders[index];
        }
    }
    emit sigUnzipUpdateFileResult(true, m_zraFolder, m_zraFwFolder, m_runFolder, m_runFwFolder,
                                  m_kestroOneFwFolder);
}
