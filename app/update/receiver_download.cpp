// Command 2: the package download from the receiver's HTTP file server through the dongle's
// tunnel. One GET per connection; for one product a version file first, then the light MD5 file
// and package, or the full ones when the light MD5 file is missing. The package streams to disk.
#include <QDebug>
#include <QStorageInfo>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "update/package_file_writer.h"
#include "update/receiver_files.h"
#include "update/receiver_http_header.h"
#include "update/update_timing.h"
#include "update/zra_update_handler.h"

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
    static const char* const names[] = {"_readUpdateFileVersionFromDevice",
                                        "_readUpdateFileMd5InfoFromDevice",
                                        "_realDownloadUpdateFileFromDevice"};
    return names[use];
}

QByteArray requestFor(const QString& fileName) {
    return (QStringLiteral("GET /") + fileName +
            QStringLiteral(" HTTP/1.1\r\nHost: 192.168.43.1:8080\r\n"
                           "Connection: keep-alive\r\n\r\n"))
        .toLatin1();
}

QString textUpToZero(const QByteArray& body) {
    const qsizetype zero = body.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? body : body.left(zero));
}

}  // namespace

void CZRAUpdateHandler::_downloadUpdateFileFromDevice() {
    m_qsDownloadFileVersion.clear();
    const DongleUsbIds ids = m_dongleUsbIds ? m_dongleUsbIds() : DongleUsbIds{};
    uint state = 0;
    if (ids.vendorId == kVendorId && ids.productId == kVersionCheckedProductId) {
        if (!_readUpdateFileVersionFromDevice(&state)) {
            _reportDownloadFileFailed(state);
            return;
        }
        if (m_qsDownloadFileVersion.isEmpty() ||
            CSystemUtil::getInstance()->versionCompareStr(m_qsDownloadFileVersion,
                                                          QLatin1String(kMinimumVersion)) < 0) {
            _reportDownloadFileFailed(ZraDownloadDeviceVersionTooOld);
            return;
        }
    }
    bool downloaded = false;
    if (_readUpdateFileMd5InfoFromDevice(receiver_files::kLight, &state)) {
        downloaded = _realDownloadUpdateFileFromDevice(receiver_files::kLight, &state);
    } else if (state == ZraDownloadDeviceNoFile) {
        if (_readUpdateFileMd5InfoFromDevice(receiver_files::kFull, &state)) {
            downloaded = _realDownloadUpdateFileFromDevice(receiver_files::kFull, &state);
        }
    }
    if (downloaded) {
        _reportDownloadFileSuccess(ZraDownloadDeviceSuccess);
    } else {
        _reportDownloadFileFailed(state);
    }
}

bool CZRAUpdateHandler::_readUpdateFileVersionFromDevice(uint* state) {
    m_qsDownloadFileVersion.clear();
    return _receiveFileFromDevice(QLatin1String(receiver_files::kVersionFile),
                                  ReceiverFileUse::Version, state);
}

bool CZRAUpdateHandler::_readUpdateFileMd5InfoFromDevice(uint kind, uint* state) {
    m_qsMD5Info.clear();
    return _receiveFileFromDevice(receiver_files::md5FileName(kind), ReceiverFileUse::Md5, state);
}

bool CZRAUpdateHandler::_realDownloadUpdateFileFromDevice(uint kind, uint* state) {
    return _receiveFileFromDevice(receiver_files::packageFileName(kind), ReceiverFileUse::Package,
                                  state);
}

// One receiver step: connect, send the GET, read the header within its 1024 bytes, then the
// body of the announced length, and finish it as the step's file. Sets *state to 1, or 4 when
// the failure came after a 200 status line, else 5.
bool CZRAUpdateHandler::_receiveFileFromDevice(const QString& fileName, ReceiverFileUse use,
                                               uint* state) {
    const char* name = stepName(static_cast<int>(use));
    qDebug("%s : start", name);
    if (!m_pTcpClientSocket->connectToHost(
            QLatin1String(kReceiverHost), kReceiverPort,
            update_timing::hostMs(update_timing::kReceiverConnectMs))) {
        qDebug("%s : connect failed", name);
        *state = ZraDownloadDeviceTransferFailed;
        return false;
    }
    qDebug("%s : connect", name);
    const QByteArray request = requestFor(fileName);
    const qint64 written = m_pTcpClientSocket->write(request.constData(), request.size());
    qDebug("%s : len = %lld, %lld", name, written, qint64(request.size()));

    const int readWait = update_timing::hostMs(update_timing::kReceiverReadMs);
    CSystemUtil* util = CSystemUtil::getInstance();
    QByteArray header;
    QByteArray text;  // the body of the version and MD5 files
    std::unique_ptr<PackageFileWriter> package;
    ReceiverHeader parsed;
    qint64 remaining = 0;
    bool success = false;
    bool failed = false;
    QByteArray piece(kBodyReadBytes, Qt::Uninitialized);

    // Takes body bytes into the step's file; false when they cannot be kept.
    auto takeBody = [&](const char* data, qint64 size) {
        if (use != ReceiverFileUse::Package) {
            text.append(data, size);
            return true;
        }
        return package->write(data, size);
    };

    while (!failed && !success) {
        if (!m_pTcpClientSocket->waitForReadyRead(readWait) ||
            m_pTcpClientSocket->bytesAvailable() < 1) {
            qDebug("%s : data can't read", name);
            failed = true;
            break;
        }
        const bool headerDone = parsed.verdict == ReceiverHeader::Verdict::Accepted;
        char* target = headerDone ? piece.data() : nullptr;
        qint64 room =
            headerDone ? qMin(remaining, kBodyReadBytes) : kHeaderBufferBytes - header.size();
        QByteArray headerPiece;
        if (!headerDone) {
            headerPiece.resize(room);
            target = headerPiece.data();
        }
        const qint64 count = m_pTcpClientSocket->read(target, room);
        if (count <= 0) {
            qDebug("%s : read failed , readData = %lld", name, count);
            failed = true;
            break;
        }
        if (headerDone) {
            remaining -= count;
            if (!takeBody(piece.constData(), count)) {
                failed = true;
                break;
            }
            if (use == ReceiverFileUse::Package && _progressDue(remaining == 0)) {
                const qint64 filled = parsed.contentLength - remaining;
                emit sigUpdateNewVersionDownloadProgress(
                    double(filled) / double(parsed.contentLength), filled, parsed.contentLength);
            }
        } else {
            header.append(headerPiece.constData(), count);
            parsed = parseReceiverHeader(header);
            if (parsed.verdict == ReceiverHeader::Verdict::Incomplete) {
                if (header.size() >= kHeaderBufferBytes) {
                    qDebug("%s : header does not end within %lld bytes", name, kHeaderBufferBytes);
                    failed = true;
                }
                continue;
            }
            qDebug(" findHeaderEnd = %lld", parsed.headerLength - 4);
            if (parsed.verdict == ReceiverHeader::Verdict::Refused) {
                failed = true;
                break;
            }
            qDebug() << name << ": fileSize = " << parsed.contentLength;
            const qint64 bodySoFar = header.size() - parsed.headerLength;
            if (bodySoFar > parsed.contentLength) {
                qDebug("%s : read over data", name);
                failed = true;
                break;
            }
            if (use == ReceiverFileUse::Package) {
                m_nAppSize = static_cast<uint32_t>(parsed.contentLength);
                m_nLastProgressTime.store(0);
                _restartDownloadTime();
                package = std::make_unique<PackageFileWriter>(util->getKestroZiveZraZipFilePath());
                if (!util->createFolder(util->getDataPath()) || !package->open() ||
                    QStorageInfo(platformPath(util->getDataPath())).bytesAvailable() <
                        parsed.contentLength) {
                    qDebug("%s : cannot store %lld bytes", name, parsed.contentLength);
                    failed = true;
                    break;
                }
            } else if (parsed.contentLength > kMaxTextFileBytes) {
                qDebug("%s : %lld bytes is no text file", name, parsed.contentLength);
                parsed.status200 = false;
                failed = true;
                break;
            }
            remaining = parsed.contentLength - bodySoFar;
            if (!takeBody(header.constData() + parsed.headerLength, bodySoFar)) {
                failed = true;
                break;
            }
        }
        if (parsed.verdict == ReceiverHeader::Verdict::Accepted && remaining == 0) {
            qDebug("%s : read all data", name);
            success = true;
        }
    }

    if (success) {
        switch (use) {
            case ReceiverFileUse::Version:
                m_qsDownloadFileVersion = textUpToZero(text);
                qDebug() << "_readUpdateFileVersionFromDevice : m_qsDownloadFileVersion="
                         << m_qsDownloadFileVersion;
                break;
            case ReceiverFileUse::Md5:
                m_qsMD5Info = textUpToZero(text).left(32);
                qDebug() << "_readUpdateFileMd5InfoFromDevice : md5=" << m_qsMD5Info;
                break;
            case ReceiverFileUse::Package: {
                const QString hashData = package->md5Hex();
                qDebug() << "hashData=" << hashData << "m_qsMD5Info=" << m_qsMD5Info;
                success = hashData == m_qsMD5Info && package->commit();
                break;
            }
        }
    }
    package.reset();
    m_pTcpClientSocket->abort();
    m_pTcpClientSocket->waitForDisconnected(
        update_timing::hostMs(update_timing::kReceiverDisconnectMs));
    *state = success            ? ZraDownloadDeviceSuccess
             : parsed.status200 ? ZraDownloadDeviceTransferFailed
                                : ZraDownloadDeviceNoFile;
    return success;
}
