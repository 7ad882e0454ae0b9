// The update tool's download-and-unpack worker: a thread serving one-byte commands (0 check the
// update web service for the packages the selected devices need, 1 download the missing ones,
// 2 unpack them into fresh temporary folders). Results reach the main window as queued signals.
//
// Servers: the world-wide group (https, every certificate and host name verified) and the China
// group (plain http, as those servers speak it). Every package is hashed again against the MD5
// the service gave before it is unpacked. Every wait on the service is bounded.
#pragma once

#include <QMutex>
#include <QSslConfiguration>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>

#include "core/program_time.h"
#include "update_server_lists.h"

class QNetworkReply;

enum UpdateKind : int32_t {
    UPDATE_KIND_ZRA = 0,            // "KestroUpgradeZra.zip"
    UPDATE_KIND_RUN = 1,            // "KestroUpgradeRun.zip"
    UPDATE_KIND_KESTRO_ONE_FW = 2,  // "KestroOneUpgrade.zip"
};

enum UpdateCommand : char {
    UPDATE_COMMAND_CHECK = 0,
    UPDATE_COMMAND_DOWNLOAD = 1,
    UPDATE_COMMAND_UNPACK = 2,
};

struct UpdateFileInfoTag {
    int32_t type = UPDATE_KIND_ZRA;
    int32_t info_id = 0;  // 0: none
    QString qsVersion;
    QString qsAppName;
    int32_t appSize = 0;
    QString md5;  // 32 hexadecimal characters from the service
    QString zipFilePath;
};

class CZRAUpdateHandler : public QThread {
    Q_OBJECT

  public:
    // The tool's worker, on the deployment's servers; created on first use and never ended.
    static CZRAUpdateHandler* getInstance();

    // Starts the worker thread at once, with the priority of the calling thread.
    explicit CZRAUpdateHandler(UpdateServerLists servers, QObject* parent = nullptr);
    // Ends the worker after the command it is running and waits for it.
    ~CZRAUpdateHandler() override;

    // Ends the worker after the command it is running and waits for it; commands queued later
    // are ignored. The window calls it when it closes, so that no check or download outlives it.
    void stopAndWait();

    void setIsTestMode(bool testMode) { m_isTestMode = testMode; }
    void setNeedUpdateType(bool zra, bool run, bool kestroOneFw);
    // Queues one UpdateCommand; other values are ignored by the worker.
    void setUpdateActive(char command);

  signals:
    void sigUpdateCheckNewVersionResult(int result);
    void sigUpdateNewVersionDownloadProgress(QString progress);
    void sigUpdateDownloadUpdateResult(bool success, QString zraNewVersion, QString runNewVersion);
    void sigUnzipUpdateFileResult(bool success, QString qsUnzipZraFolderPath,
                                  QString qsUnzipZraFwFolderPath, QString qsUnzipRunFolderPath,
                                  QString qsUnzipRunFwFolderPath,
                                  QString qsUnzipKestroOneFwFolderPath);

  protected:
    void run() override;

  private:
    bool isNeeded(int kind) const;
    void _updataInfoReset();
    void _checkNewVersion();
    QString _firstAnsweringBase(const QStringList& bases);
    bool _checkUrlIsResponse(const QString& base);
    void _downloadNewVersion();
    int _confirmUpdateFileIsExist(UpdateFileInfoTag& record);
    bool _downloadUpdateFile(UpdateFileInfoTag& record);
    bool _realDownloadFileStart(QNetworkReply* reply, UpdateFileInfoTag& record);
    void _reportProgress(qint64 received);
    void _reportDownloadFailure();
    void _unzipUpdateFile();

    const UpdateServerLists m_servers;
    const QSslConfiguration m_ssl;

    QMutex m_mutex;
    QWaitCondition m_commandQueued;
    std::deque<char> m_commands;  // under m_mutex
    bool m_ending = false;        // under m_mutex

    std::atomic<bool> m_isTestMode{false};
    std::atomic<bool> m_needZra{false};
    std::atomic<bool> m_needRun{false};
    std::atomic<bool> m_needKestroOneFw{false};

    // The worker thread's own state.
    std::array<UpdateFileInfoTag, 3> m_records;
    QString m_base;
    ProgramStopwatch m_packageClock;
    qint64 m_lastReportMs = 0;
    qint64 m_finishedBytes = 0;
    qint64 m_totalBytes = 0;
    QString m_zraFolder;
    QString m_zraFwFolder;
    QString m_runFolder;
    QString m_runFwFolder;
    QString m_kestroOneFwFolder;
};
