// The package download from the receiver's HTTP file server through the dongle's tunnel
// (command 2). One GET per connection; for one product a version file first, then the light MD5
// file and package, or the full ones when the light MD5 file is missing. The package streams to
// disk. Runs on the updater's worker thread and blocks it in the connection's calls.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "update/package_file_writer.h"
#include "update/progress_pacing.h"
#include "update/receiver_connection.h"
#include "update/receiver_http_header.h"
#include "update/update_package.h"

// The USB identity of the dongle the program runs from.
struct DongleUsbIds {
    uint32_t vendorId = 0;
    uint32_t productId = 0;
};

class ReceiverDownload {
  public:
    // Told the bytes of the package received so far and its length, when a progress is due.
    using Progress = std::function<void(qint64 filled, qint64 total)>;

    struct Parts {
        ReceiverConnection& connection;
        std::function<DongleUsbIds()> dongleUsbIds;
        UpdatePackage& package;
        ProgressPacing& pacing;
        Progress progress;
    };
    // The references in `parts` outlive the download.
    explicit ReceiverDownload(Parts parts);

    // Runs the command: ZraDownloadDeviceSuccess or the failure state of the last step.
    uint run();

  private:
    enum class ReceiverFileUse { Version, Md5, Package };

    // The states of one step's answer.
    enum class ReceiveState {
        Header,    // gathering the header within its buffer
        Body,      // taking the announced bytes into the step's file
        Complete,  // every announced byte has arrived
        Failed,    // the step ends without its file
    };

    // What one step has received so far.
    struct Step {
        ReceiverFileUse use;
        const char* name;  // the step's name in the log
        QByteArray header;
        ReceiverHeader parsed;
        qint64 remaining = 0;  // body bytes still to come
        QByteArray text;       // the body of the version and MD5 files
        std::unique_ptr<PackageFileWriter> package;
    };

    bool _readUpdateFileVersionFromDevice(uint* state);
    bool _readUpdateFileMd5InfoFromDevice(uint kind, uint* state);
    bool _realDownloadUpdateFileFromDevice(uint kind, uint* state);
    bool _receiveFileFromDevice(const QString& fileName, ReceiverFileUse use, uint* state);

    ReceiveState _readHeader(Step& step);
    ReceiveState _readBody(Step& step);
    // Starts the step's file once the header is accepted; false when it cannot be kept.
    bool _startFile(Step& step);
    bool _takeBody(Step& step, const char* data, qint64 size);
    ReceiveState _afterBody(const Step& step);
    // Makes the step's received file the version, the MD5 or the package file.
    bool _finishFile(Step& step);

    ReceiverConnection& m_connection;
    const std::function<DongleUsbIds()> m_dongleUsbIds;
    UpdatePackage& m_package;
    ProgressPacing& m_pacing;
    const Progress m_progress;
    QString m_qsDownloadFileVersion;
    QByteArray m_piece;  // the buffer of the body reads
};
