// One row of the update tool's device list: shows one device (check box, title, lock button,
// status text, progress bar), decides at the start of an update whether the device needs the
// package and whether its volume can be written, runs the device's install thread, and reports
// the device's final state to the main window.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "kestro_device_info.h"
#include "update_thread.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

// What a row reports of its device.
enum UpdateResultState : int32_t {
    UPDATE_RESULT_UP_TO_DATE = 0,
    UPDATE_RESULT_INSTALLED = 1,
    UPDATE_RESULT_FAILED = 2,
    UPDATE_RESULT_READ_ONLY = 3,
    UPDATE_RESULT_NOT_SELECTED = 4,
};

// What a row shows after a settings-lock change.
enum LockSettingResult : uint32_t {
    LOCK_SETTING_NONE = 0,  // the row is hidden
    LOCK_SETTING_UNLOCKED = 1,
    LOCK_SETTING_LOCKED = 2,
    LOCK_SETTING_WRONG_PASSWORD_UNLOCKING = 3,
    LOCK_SETTING_WRONG_PASSWORD_LOCKING = 4,
    LOCK_SETTING_WRITE_FAILED = 5,
};

class CDeviceUpdate : public QWidget {
    Q_OBJECT

  public:
    CDeviceUpdate(uint32_t deviceIndex, char driveLetter, int32_t vid, int32_t pid,
                  KestroDeviceType type, const QString& serialNumber, const QString& devicePath,
                  const QString& fontFamily, bool selected, const QString& password,
                  QWidget* parent = nullptr);
    ~CDeviceUpdate() override;

    // Starts the update of this device with the unpacked folders and versions of the packages;
    // `manyDevices` is true when eight or more devices are selected.
    void startUpdate(const QString& zraFolder, const QString& zraFirmwareFolder,
                     const QString& runFolder, const QString& runFirmwareFolder,
                     const QString& kestroOneFirmwareFolder, const QString& zraVersion,
                     const QString& runVersion, bool manyDevices);
    void showRow();
    void hideForInstall();
    void updateDeviceState(bool selected, const QString& password);
    void setSelected(bool selected);
    void showLockSettingResult(uint32_t result, const QString& password);

    int32_t resultState() const { return m_resultState; }
    bool isSelected() const { return m_bIsSelected; }
    const QString& appFolderPath() const { return m_qsAppFolderPath; }
    // The thread's signals reach the row through these; tests wait on them.
    CUpdateThread* updateThread() const { return m_pUpdateThread; }

  signals:
    void sigUpdateResultState(int state, uint deviceIndex);
    void sigUpdateDeviceSelectState(uint deviceIndex, bool bIsSelected);
    void sigUpdateDeviceLockButtonClicked(uint deviceIndex);

  public slots:
    void slot_DeviceSelectCheckBoxStateChanged(int state);
    void slot_LockButtonClicked();
    void slot_UpdateProgress(int phase, int count, int total);
    void slot_InstallFinish(uint state);

  public:
    // What the row shows; read by tests.
    QString statusText() const;
    bool isErrorIconShown() const;
    int progressValue() const;
    QString percentText() const;

  private:
    void buildWidgets();
    QPixmap buildLockImage(const char* icon, const QString& text, const QColor& color) const;
    void applyLockButtonRule();
    void reportState(int32_t state);
    void showProgress();
    void showUpToDate();
    void showSuccess();
    void showFailed();
    void hideProgress();
    void showStatus(const QString& text, bool error);
    bool _isWritable() const;
    bool _isNeedUpdate() const;

    int32_t m_vid;
    int32_t m_pid;
    QString m_qsAppFolderPath;
    QString m_qsPackageFolderPath;
    QString m_qsFirmwareFolderPath;
    QString m_qsNewVersion;
    bool m_bHasHidInterface;
    KestroDeviceType m_deviceType;
    int32_t m_installKind;
    QString m_qsSerialNumber;
    QString m_qsDevicePath;
    bool m_bIsSelected;
    QString m_qsPassword;
    CUpdateThread* m_pUpdateThread = nullptr;
    QString m_qsDiskPath;
    uint32_t m_deviceIndex;
    int32_t m_resultState = UPDATE_RESULT_UP_TO_DATE;
    QString m_qsFontFamily;
    bool m_bManyDevices = false;
    QPixmap m_lockImage;
    QPixmap m_unlockImage;

    QWidget* m_container = nullptr;
    QHBoxLayout* m_firstLine = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_errorIcon = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_percentNumber = nullptr;
    QLabel* m_percentSign = nullptr;
    QLabel* m_spacer = nullptr;
    QPushButton* m_lockButton = nullptr;
};
