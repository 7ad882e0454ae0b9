/*
 * Fetches the update package from the receiver in at most four GETs, each on its own connection,
 * and keeps it only when its MD5 equals the one fetched just before. run() picks the steps, and
 * each goes through _receiveFileFromDevice, whose loop moves from header to body until the step
 * completes or fails. A Step holds what one request has gathered, while the version and the
 * expected MD5 outlive it in members. The MD5 step must therefore come before its package step.
 */
#include "update/receiver_download.h"

#include <QDebug>

#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "update/receiver_files.h"
#include "update/update_timing.h"
#include "update/zra_update_codes.h"

namespace {

constexpr uint32_t kVendorId = 0x05DD;
constexpr uint32_t kVersionCheckedProductId = 0xE013;
constexpr char kMinimumVersion[] = "4.0.1";
constexpr char kReceiverHost[] = "192.168.43.1";
constexpr quint16 kReceiverPort = 8080;
constexpr qint64 kHeaderBufferBytes = 1024;
constexpr qint64 kBodyReadBytes = 256 * 1024;
// The version and MD5 files are a line each; a longer one is no such file.
constexpr qint64 kMaxTextFileBytes = 64 * 1024;

const char* stepName(int use) {
    // Indexed by the value of ReceiverFileUse, so the order here must follow that enum.
    static const char* const names[] = {"_readUpdateFileVersionFromDevice",
                                        "_readUpdateFileMd5InfoFromDevice",
                                        "_realDownloadUpdateFileFromDevice"};
    return names[use];
}

QByteArray requestFor(const QString& fileName) {
    // The Host text repeats kReceiverHost and kReceiverPort; a change to either has to be made
    // here too.
    return (QStringLiteral("GET /") + fileName +
            QStringLiteral(" HTTP/1.1\r\nHost: 192.168.43.1:8080\r\n"
                           "Connection: keep-alive\r\n\r\n"))
        .toLatin1();
}

QString textUpToZero(const QByteArray& body) {
    // A body "4.0.1", zero byte, "abc" reads as "4.0.1"; without a zero byte the whole body is
    // kept, line ends included.
    const qsizetype zero = body.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? body : body.left(zero));
}

}  // namespace

ReceiverDownload::ReceiverDownload(Parts parts)
    : m_connection(parts.connection),
      m_dongleUsbIds(std::move(parts.dongleUsbIds)),
      m_package(parts.package),
      m_pacing(parts.pacing),
      m_progress(std::move(parts.progress)) {}

uint ReceiverDownload::run() {
    m_qsDownloadFileVersion.clear();
    // Without a callback both ids stay 0, so the version check below is skipped.
    const DongleUsbIds ids = m_dongleUsbIds ? m_dongleUsbIds() : DongleUsbIds{};
    uint state = 0;
    if (ids.vendorId == kVendorId && ids.productId == kVersionCheckedProductId) {
        if (!_readUpdateFileVersionFromDevice(&state)) {
            return state;
        }
        // A body that begins with a zero byte leaves the version empty, which counts as too old
        // like any version below 4.0.1.
        if (m_qsDownloadFileVersion.isEmpty() ||
            CSystemUtil::getInstance()->versionCompareStr(m_qsDownloadFileVersion,
                                                          QLatin1String(kMinimumVersion)) < 0) {
            return ZraDownloadDeviceVersionTooOld;
        }
    }
    bool downloaded = false;
    if (_readUpdateFileMd5InfoFromDevice(receiver_files::kLight, &state)) {
        // A light package that fails here is not replaced by the full one; the step's state is
        // returned.
        downloaded = _realDownloadUpdateFileFromDevice(receiver_files::kLight, &state);
    } else if (state == ZraDownloadDeviceNoFile) {
        // The no-file state covers every failure after the connect and before an accepted status
        // 200, a read time-out included, so the full files are tried then too. A failed connect
        // gives the transfer state and ends the run.
        if (_readUpdateFileMd5InfoFromDevice(receiver_files::kFull, &state)) {
            downloaded = _realDownloadUpdateFileFromDevice(receiver_files::kFull, &state);
        }
    }
    return downloaded ? ZraDownloadDeviceSuccess : state;
}

bool ReceiverDownload::_readUpdateFileVersionFromDevice(uint* state) {
    m_qsDownloadFileVersion.clear();
    return _receiveFileFromDevice(QLatin1String(receiver_files::kVersionFile),
                                  ReceiverFileUse::Version, state);
}

bool ReceiverDownload::_readUpdateFileMd5InfoFromDevice(uint kind, uint* state) {
    // Cleared first, so that a failed read leaves no MD5 of an earlier attempt for a package to
    // match.
    m_package.m_qsMD5Info.clear();
    return _receiveFileFromDevice(receiver_files::md5FileName(kind), ReceiverFileUse::Md5, state);
}

bool ReceiverDownload::_realDownloadUpdateFileFromDevice(uint kind, uint* state) {
    return _receiveFileFromDevice(receiver_files::packageFileName(kind), ReceiverFileUse::Package,
                                  state);
}

// One receiver step: connect, send the GET, read the header within its 1024 bytes, then the
// body of the announced length, and finish it as the step's file. Sets *state to 1, or 4 when
// the failure came after a 200 status line, else 5.
bool ReceiverDownload::_receiveFileFromDevice(const QString& fileName, ReceiverFileUse use,
                                              uint* state) {
    Step step{.use = use, .name = stepName(static_cast<int>(use))};
    const char* name = step.name;
    qCDebug(tarpexUpdateLog, "%s : start", name);
    if (!m_connection.connectToHost(QLatin1String(kReceiverHost), kReceiverPort,
                                    update_timing::hostMs(update_timing::kReceiverConnectMs))) {
        qCDebug(tarpexUpdateLog, "%s : connect failed", name);
        *state = ZraDownloadDeviceTransferFailed;
        return false;
    }
    qCDebug(tarpexUpdateLog, "%s : connect", name);
    const QByteArray request = requestFor(fileName);
    const qint64 written = m_connection.write(request.constData(), request.size());
    qCDebug(tarpexUpdateLog, "%s : len = %lld, %lld", name, written, qint64(request.size()));

    const int readWait = update_timing::hostMs(update_timing::kReceiverReadMs);
    ReceiveState receive = ReceiveState::Header;
    while (receive == ReceiveState::Header || receive == ReceiveState::Body) {
        // The wait starts anew before each read, so the time-out limits a silence of the receiver,
        // not the length of the whole transfer.
        if (!m_connection.waitForReadyRead(readWait) || m_connection.bytesAvailable() < 1) {
            qCDebug(tarpexUpdateLog, "%s : data can't read", name);
            receive = ReceiveState::Failed;
        } else if (receive == ReceiveState::Header) {
            receive = _readHeader(step);
        } else {
            receive = _readBody(step);
        }
    }

    // The file is finished only after every announced byte has arrived; a failed step never
    // reaches _finishFile.
    const bool success = receive == ReceiveState::Complete && _finishFile(step);
    step.package.reset();
    // The connection is closed although the request asks for keep-alive, because the next step
    // connects again.
    m_connection.abort();
    m_connection.waitForDisconnected(update_timing::hostMs(update_timing::kReceiverDisconnectMs));
    *state = success                 ? ZraDownloadDeviceSuccess
             : step.parsed.status200 ? ZraDownloadDeviceTransferFailed
                                     : ZraDownloadDeviceNoFile;
    return success;
}

ReceiverDownload::ReceiveState ReceiverDownload::_readHeader(Step& step) {
    // Asks only for the room left in the buffer: with 600 bytes gathered, at most 424 more. The
    // size cannot be 0 here, as a full buffer without a blank line has already failed the step.
    QByteArray piece(kHeaderBufferBytes - step.header.size(), Qt::Uninitialized);
    const qint64 count = m_connection.read(piece.data(), piece.size());
    if (count <= 0) {
        qCDebug(tarpexUpdateLog, "%s : read failed , readData = %lld", step.name, count);
        return ReceiveState::Failed;
    }
    step.header.append(piece.constData(), count);
    // Parsed again from the first byte each time, so a blank line split between two reads is still
    // found.
    step.parsed = parseReceiverHeader(step.header);
    if (step.parsed.verdict == ReceiverHeader::Verdict::Incomplete) {
        if (step.header.size() >= kHeaderBufferBytes) {
            qCDebug(tarpexUpdateLog, "%s : header does not end within %lld bytes", step.name,
                    kHeaderBufferBytes);
            return ReceiveState::Failed;
        }
        return ReceiveState::Header;
    }
    qCDebug(tarpexUpdateLog, " findHeaderEnd = %lld", step.parsed.headerLength - 4);
    if (step.parsed.verdict == ReceiverHeader::Verdict::Refused) {
        return ReceiveState::Failed;
    }
    qCDebug(tarpexUpdateLog) << step.name << ": fileSize = " << step.parsed.contentLength;
    // The read that ends the header may bring body bytes along: 232 bytes received with a 200-byte
    // header hold 32 of the body. An announced length below 32 would then fail the step.
    const qint64 bodySoFar = step.header.size() - step.parsed.headerLength;
    if (bodySoFar > step.parsed.contentLength) {
        qCDebug(tarpexUpdateLog, "%s : read over data", step.name);
        return ReceiveState::Failed;
    }
    // Must come before _takeBody, which writes a package's bytes through the writer opened here.
    if (!_startFile(step)) {
        return ReceiveState::Failed;
    }
    step.remaining = step.parsed.contentLength - bodySoFar;
    if (!_takeBody(step, step.header.constData() + step.parsed.headerLength, bodySoFar)) {
        return ReceiveState::Failed;
    }
    // A short text file may already be whole, and then the step completes without any body read.
    return _afterBody(step);
}

ReceiverDownload::ReceiveState ReceiverDownload::_readBody(Step& step) {
    m_piece.resize(kBodyReadBytes);
    // Never asks for more than the announced bytes still to come, so remaining ends at exactly 0
    // and anything sent after the body stays unread.
    const qint64 count = m_connection.read(m_piece.data(), qMin(step.remaining, kBodyReadBytes));
    if (count <= 0) {
        qCDebug(tarpexUpdateLog, "%s : read failed , readData = %lld", step.name, count);
        return ReceiveState::Failed;
    }
    step.remaining -= count;
    if (!_takeBody(step, m_piece.constData(), count)) {
        return ReceiveState::Failed;
    }
    // The use is tested first, so text files leave the pacing untouched. The full count is told
    // before the MD5 is compared, so it does not yet mean that the package was accepted.
    if (step.use == ReceiverFileUse::Package && m_pacing.due(step.remaining == 0)) {
        m_progress(step.parsed.contentLength - step.remaining, step.parsed.contentLength);
    }
    return _afterBody(step);
}

bool ReceiverDownload::_startFile(Step& step) {
    const qint64 length = step.parsed.contentLength;
    if (step.use != ReceiverFileUse::Package) {
        if (length > kMaxTextFileBytes) {
            qCDebug(tarpexUpdateLog, "%s : %lld bytes is no text file", step.name, length);
            // Turns the step's result from transfer failed into no file, so an oversized light MD5
            // file sends run() on to the full one.
            step.parsed.status200 = false;
            return false;
        }
        return true;
    }
    // The cast loses nothing: the header parser accepts lengths up to 0x7FFFFFFF only.
    m_package.m_nAppSize = static_cast<uint32_t>(length);
    m_pacing.restart();
    CSystemUtil* util = CSystemUtil::getInstance();
    step.package = std::make_unique<PackageFileWriter>(util->getKestroZiveZraZipFilePath());
    // The folder is created first, and open() is tried only when that worked. A failure here
    // leaves status200 set and so ends as transfer failed.
    if (!util->createFolder(util->getDataPath()) || !step.package->open(length)) {
        qCDebug(tarpexUpdateLog, "%s : cannot store %lld bytes", step.name, length);
        return false;
    }
    return true;
}

bool ReceiverDownload::_takeBody(Step& step, const char* data, qint64 size) {
    if (step.use != ReceiverFileUse::Package) {
        step.text.append(data, size);
        return true;
    }
    return step.package->write(data, size);
}

ReceiverDownload::ReceiveState ReceiverDownload::_afterBody(const Step& step) {
    if (step.remaining > 0) {
        return ReceiveState::Body;
    }
    qCDebug(tarpexUpdateLog, "%s : read all data", step.name);
    return ReceiveState::Complete;
}

bool ReceiverDownload::_finishFile(Step& step) {
    switch (step.use) {
        case ReceiverFileUse::Version:
            m_qsDownloadFileVersion = textUpToZero(step.text);
            qCDebug(tarpexUpdateLog)
                << "_readUpdateFileVersionFromDevice : m_qsDownloadFileVersion="
                << m_qsDownloadFileVersion;
            return true;
        case ReceiverFileUse::Md5:
            // An MD5 in hex has 32 characters; a line end or file name after it is cut off.
            m_package.m_qsMD5Info = textUpToZero(step.text).left(32);
            qCDebug(tarpexUpdateLog)
                << "_readUpdateFileMd5InfoFromDevice : md5=" << m_package.m_qsMD5Info;
            return true;
        case ReceiverFileUse::Package: {
            const QString hashData = step.package->md5Hex();
            qCDebug(tarpexUpdateLog)
                << "hashData=" << hashData << "m_qsMD5Info=" << m_package.m_qsMD5Info;
            // The comparison is case-sensitive, so the MD5 file must use the same letter case as
            // md5Hex(). commit() runs only after a match.
            return hashData == m_package.m_qsMD5Info && step.package->commit();
        }
    }
    return false;
}
