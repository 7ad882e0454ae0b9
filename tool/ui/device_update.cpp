/*
 * Shows one device as a row and carries it through an install. The constructor builds the widgets,
 * showRow() reveals them, and startUpdate() either reports a result at once or hands the facts to
 * the install thread, whose queued signals come back to slot_UpdateProgress() and
 * slot_InstallFinish(). Both ways end in sigUpdateResultState with the row's index. Selection and
 * password live in members that the check box and the lock button mirror. m_resultState has to be
 * set before showFailed(), which picks its text from it.
 */
#include "device_update.h"

#include <QCheckBox>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "device_update_rules.h"
#include "kestro_usb_ids.h"
#include "language_string.h"
#include "mendor_log_categories.h"
#include "zra_update_handler.h"

namespace {

constexpr int kRowWidth = 450;
constexpr int kRowHeight = 55;
constexpr int kLineMargin = 11;
constexpr int kStatusIndent = 30;
constexpr int kLockFontPixels = 13;
constexpr int kLockTextBaseline = 15;
// The bar counts in thousandths for smoother movement; the label beside it shows value / 10 as
// whole percent.
constexpr int kPerMille = 1000;

const char kLabelFontStyle[] = "QLabel{font-family: %1;}";
const char kCheckBoxStyle[] =
    "QCheckBox{spacing:0px;}QCheckBox::indicator{width: 14px;height: 14px;}"
    "QCheckBox::indicator:unchecked{image:url(:/images/check-box-1-unselect.png);}"
    "QCheckBox::indicator:checked{image:url(:/images/check-box-1-select.png);}";
const char kWhiteTextStyle[] = "font: 12px;color: #FFFFFF;";
const char kProgressBarStyle[] =
    "QProgressBar{border-radius: 5px;background-color: #FFFFFF;}"
    "QProgressBar::chunk:horizontal{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1,stop: 0 #8DBADC,stop: 0.4999 #86B5D9, stop: 0.5 #73AAD3, stop: 1 #5C9CCC);}";
const char kPercentStyle[] = "font: 12px;color: #8DBADC;";

QString text(unsigned id) {
    return CLanguageString::getMultiStr(id);
}

}  // namespace

// The type range test here and the one in applyLockButtonRule() depend on the order of
// KestroDeviceType: the values from KestroWW to KestroOne count as having a HID interface and as
// lockable.
CDeviceUpdate::CDeviceUpdate(uint32_t deviceIndex, char driveLetter, int32_t vid, int32_t pid,
                             KestroDeviceType type, const QString& serialNumber,
                             const QString& devicePath, const QString& fontFamily, bool selected,
                             const QString& password, QWidget* parent)
    : QWidget(parent),
      m_vid(vid),
      m_pid(pid),
      m_bHasHidInterface(type >= KestroDeviceType::KestroWW && type <= KestroDeviceType::KestroOne),
      m_deviceType(type),
      m_installKind(installKindOf(type)),
      m_qsSerialNumber(serialNumber),
      m_qsDevicePath(devicePath),
      m_bIsSelected(selected),
      m_qsPassword(password),
      m_qsDiskPath(QStringLiteral("%1:\\").arg(QChar::fromLatin1(driveLetter))),
      m_deviceIndex(deviceIndex),
      m_qsFontFamily(fontFamily) {
    qCDebug(mendorUiLog) << "setDeviceDiskPath = " << m_qsDiskPath;
    m_qsAppFolderPath = readApplicationFolder(m_qsDiskPath);
    buildWidgets();
    m_pUpdateThread = new CUpdateThread(this);
    // Queued delivery runs the slots in this widget's thread, the one place where Qt allows
    // widgets to be changed, whichever thread emits.
    connect(m_pUpdateThread, &CUpdateThread::sigUpdateProgress, this,
            &CDeviceUpdate::slot_UpdateProgress, Qt::QueuedConnection);
    connect(m_pUpdateThread, &CUpdateThread::sigInstallFinish, this,
            &CDeviceUpdate::slot_InstallFinish, Qt::QueuedConnection);
    applyLockButtonRule();
}

// The install thread is a child: its destructor waits for a running install to end.
CDeviceUpdate::~CDeviceUpdate() = default;

// Paints icon and label into one pixmap, so the flat button needs nothing but an icon. An icon 16
// wide with a text of 30 gives a face 50 wide: the text starts at 18 and leaves 2 free on the
// right. The height is the icon's alone.
QPixmap CDeviceUpdate::buildLockImage(const char* icon, const QString& label,
                                      const QColor& color) const {
    const QPixmap image(QString::fromLatin1(icon));
    QFont font(m_qsFontFamily);
    font.setPixelSize(kLockFontPixels);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label);
    // At least 1 x 1 even if the icon did not load, because a painter cannot open on a null
    // pixmap.
    QPixmap face(std::max(1, image.width() + textWidth + 4), std::max(1, image.height()));
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, image);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(image.width() + 2, kLockTextBaseline, label);
    return face;
}

// The lock images are made first because the height of the first line depends on one of them, and
// applyLockButtonRule() later needs both.
void CDeviceUpdate::buildWidgets() {
    m_lockImage = buildLockImage(":/images/Lock.png", text(CLanguageString::TEXT_STR_ID_LOCK),
                                 QColor(181, 38, 35));
    m_unlockImage = buildLockImage(":/images/Unlock.png", text(CLanguageString::TEXT_STR_ID_UNLOCK),
                                   QColor(119, 216, 18));
    const QString labelFont = QString::fromLatin1(kLabelFontStyle).arg(m_qsFontFamily);

    m_checkBox = new QCheckBox(this);
    m_checkBox->setStyleSheet(QString::fromLatin1(kCheckBoxStyle));
    m_checkBox->setContentsMargins(0, 0, 2, 0);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    // Set before the signal is connected, so the initial state is not reported as a change.
    m_checkBox->setChecked(m_bIsSelected);
    connect(m_checkBox, &QCheckBox::stateChanged, this,
            &CDeviceUpdate::slot_DeviceSelectCheckBoxStateChanged);

    const QString name = m_deviceType == KestroDeviceType::KestroOne
                             ? QStringLiteral("KestroOne")
                             : text(CLanguageString::TEXT_STR_ID_KESTRO);
    const QString where =
        m_deviceType == KestroDeviceType::KestroOne ? m_qsSerialNumber : m_qsDiskPath;
    // The index counts from 0 and the title from 1. Name and place go in through one arg() call,
    // so a percent sign followed by a digit in either is not taken for a place marker.
    m_title =
        new QLabel(QStringLiteral("%1. %2   %3").arg(m_deviceIndex + 1).arg(name, where), this);
    m_title->setStyleSheet(labelFont + QString::fromLatin1(kWhiteTextStyle));
    m_title->setContentsMargins(0, 0, 10, 0);
    m_title->hide();

    m_errorIcon = new QLabel(this);
    m_errorIcon->setPixmap(QPixmap(QStringLiteral(":/images/icon_error.png")));
    m_errorIcon->hide();
    m_status = new QLabel(text(CLanguageString::TEXT_STR_ID_SW_IS_NEW), this);
    m_status->setStyleSheet(labelFont + QString::fromLatin1(kWhiteTextStyle));
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(380);
    m_status->setMaximumWidth(410);
    m_status->hide();
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, kPerMille);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedSize(280, 15);
    m_progressBar->setStyleSheet(QString::fromLatin1(kProgressBarStyle));
    m_progressBar->hide();
    m_percentNumber = new QLabel(QStringLiteral("0"), this);
    m_percentNumber->setStyleSheet(labelFont + QString::fromLatin1(kPercentStyle));
    m_percentNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width with right alignment keeps the percent sign still while the number grows from
    // 0 to 100.
    m_percentNumber->setFixedWidth(30);
    m_percentNumber->hide();
    m_percentSign = new QLabel(QStringLiteral("%"), this);
    m_percentSign->setStyleSheet(labelFont + QString::fromLatin1(kWhiteTextStyle));
    m_percentSign->hide();
    m_spacer = new QLabel(this);
    m_spacer->setFixedWidth(60);
    m_spacer->hide();

    m_lockButton = new QPushButton(this);
    m_lockButton->setCursor(Qt::PointingHandCursor);
    m_lockButton->setFlat(true);
    connect(m_lockButton, &QPushButton::clicked, this, &CDeviceUpdate::slot_LockButtonClicked);

    m_container = new QWidget(this);
    m_container->setFixedSize(kRowWidth, kRowHeight);
    auto* rows = new QVBoxLayout(m_container);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* first = new QWidget(m_container);
    m_firstLine = new QHBoxLayout(first);
    m_firstLine->addWidget(m_checkBox, 0, Qt::AlignVCenter);
    m_firstLine->addWidget(m_title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_firstLine->addStretch();
    m_firstLine->addWidget(m_lockButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_firstLine->setContentsMargins(kLineMargin, 0, kLineMargin, 0);
    // The tallest of the three plus 4: heights of 14, 16 and 20 give 24. The line keeps this
    // height when the lock button is hidden.
    const int lineHeight = std::max({m_checkBox->sizeHint().height(), m_title->sizeHint().height(),
                                     m_unlockImage.height()}) +
                           4;
    first->setFixedSize(kRowWidth, lineHeight);
    auto* second = new QWidget(m_container);
    second->setFixedSize(kRowWidth, kRowHeight);
    auto* secondLine = new QHBoxLayout(second);
    secondLine->setContentsMargins(kStatusIndent, 0, kLineMargin, 0);
    // Status and progress share this line. A layout gives hidden widgets no room, so what is shown
    // moves up to the indent.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_errorIcon, m_status, m_progressBar,
                                                           m_percentNumber, m_percentSign}) {
        secondLine->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    secondLine->addStretch();
    secondLine->addWidget(m_spacer, 0, Qt::AlignRight | Qt::AlignTop);
    rows->addWidget(first);
    rows->addWidget(second);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_container);
    m_container->hide();
}

// An empty password puts the lock image on the button, a set one the unlock image. For a lockable
// type the call ends by showing the button, so after hideForInstall() or startUpdate() it would
// bring the button back.
void CDeviceUpdate::applyLockButtonRule() {
    const bool lockable =
        m_deviceType >= KestroDeviceType::KestroWW && m_deviceType <= KestroDeviceType::KestroOne;
    if (!lockable) {
        m_lockButton->hide();
        m_firstLine->setContentsMargins(kLineMargin, 0, kLineMargin, 0);
        return;
    }
    const QPixmap& shown = m_qsPassword.isEmpty() ? m_lockImage : m_unlockImage;
    m_lockButton->setIcon(QIcon(shown));
    m_lockButton->setIconSize(shown.size());
    m_lockButton->setFixedSize(shown.size());
    const int wider = std::max(m_lockImage.width(), m_unlockImage.width());
    m_firstLine->setContentsMargins(kLineMargin, 0, kLineMargin + wider - shown.width(), 0);
    m_lockButton->show();
}

void CDeviceUpdate::showRow() {
    applyLockButtonRule();
    m_title->show();
    m_container->show();
    show();
}

// A selected row stays but loses the controls that could change it; an unselected row vanishes.
void CDeviceUpdate::hideForInstall() {
    if (m_bIsSelected) {
        m_checkBox->hide();
        m_lockButton->hide();
    } else {
        hide();
    }
}

void CDeviceUpdate::updateDeviceState(bool selected, const QString& password) {
    m_bIsSelected = selected;
    m_qsPassword = password;
    // Runs slot_DeviceSelectCheckBoxStateChanged() if the mark changes. The member already holds
    // the new value, so the slot takes neither branch and emits nothing; in the reverse order this
    // call would look like a click.
    m_checkBox->setChecked(selected);
    applyLockButtonRule();
}

void CDeviceUpdate::setSelected(bool selected) {
    m_bIsSelected = selected;
    m_checkBox->setChecked(selected);
}

void CDeviceUpdate::reportState(int32_t state) {
    m_resultState = state;
    emit sigUpdateResultState(state, m_deviceIndex);
}

// The first test that applies decides the outcome: selection, KestroOne, package folder, write
// access, version. The volume is therefore checked only when there is a package, and the version
// only when the volume can be written.
void CDeviceUpdate::startUpdate(const QString& zraFolder, const QString& zraFirmwareFolder,
                                const QString& runFolder, const QString& runFirmwareFolder,
                                const QString& kestroOneFirmwareFolder, const QString& zraVersion,
                                const QString& runVersion, bool manyDevices) {
    m_bManyDevices = manyDevices;
    switch (m_installKind) {
        case UPDATE_KIND_RUN:
            m_qsPackageFolderPath = runFolder;
            m_qsFirmwareFolderPath = runFirmwareFolder;
            m_qsNewVersion = runVersion;
            break;
        case UPDATE_KIND_KESTRO_ONE_FW:
            m_qsPackageFolderPath.clear();
            m_qsFirmwareFolderPath = kestroOneFirmwareFolder;
            m_qsNewVersion.clear();
            break;
        default:
            m_qsPackageFolderPath = zraFolder;
            m_qsFirmwareFolderPath = zraFirmwareFolder;
            m_qsNewVersion = zraVersion;
            break;
    }
    m_checkBox->hide();
    m_lockButton->hide();
    const DeviceUpdateFacts facts{m_vid,
                                  m_pid,
                                  m_deviceType,
                                  m_installKind,
                                  m_bHasHidInterface,
                                  m_qsAppFolderPath,
                                  m_qsDevicePath,
                                  m_qsPackageFolderPath,
                                  m_qsFirmwareFolderPath};
    if (!m_bIsSelected) {
        m_errorIcon->hide();
        m_status->hide();
        hideProgress();
        reportState(UPDATE_RESULT_NOT_SELECTED);
        return;
    }
    // Has to come before the test for an empty package folder: that folder is always empty for
    // this kind, and the row would report up to date without installing. Neither write access nor
    // version is checked here.
    if (m_installKind == UPDATE_KIND_KESTRO_ONE_FW) {
        showProgress();
        // No result is reported here; slot_InstallFinish() does so later.
        m_pUpdateThread->startInstall(facts);
        return;
    }
    if (m_qsPackageFolderPath.isEmpty()) {
        showUpToDate();
        reportState(UPDATE_RESULT_UP_TO_DATE);
        return;
    }
    if (!_isWritable()) {
        // showFailed() chooses the read-only text by this member, and reportState() sets it only
        // afterwards.
        m_resultState = UPDATE_RESULT_READ_ONLY;
        showFailed();
        reportState(UPDATE_RESULT_READ_ONLY);
        return;
    }
    if (_isNeedUpdate()) {
        showProgress();
        m_pUpdateThread->startInstall(facts);
        return;
    }
    showUpToDate();
    reportState(UPDATE_RESULT_UP_TO_DATE);
}

bool CDeviceUpdate::_isWritable() const {
    return isVolumeWritable(m_vid, m_pid, m_qsDiskPath);
}

// Reads the version from the device's volume on each call instead of keeping one, so a repeated
// update compares against what is there then.
bool CDeviceUpdate::_isNeedUpdate() const {
    const QString deviceVersion = readZraVersionFromDevice(m_qsDiskPath);
    qCDebug(mendorUiLog) << "m_qsNewVersion=" << m_qsNewVersion << "ZRAVersion=" << deviceVersion;
    return isPackageNewer(deviceVersion, m_qsNewVersion);
}

// Reports a change only when the box and m_bIsSelected disagree. From false, Checked sets the
// member and emits; a second Checked, or a partial mark, is only logged. The member is updated
// before the signal, so a receiver finds both in agreement.
void CDeviceUpdate::slot_DeviceSelectCheckBoxStateChanged(int state) {
    QString line = QStringLiteral("slot_DeviceSelectCheckBoxStateChanged : index=%1, state=%2")
                       .arg(m_deviceIndex)
                       .arg(state);
    if (!m_bIsSelected && state == Qt::Checked) {
        m_bIsSelected = true;
        line += QStringLiteral(", change to true");
    } else if (m_bIsSelected && state == Qt::Unchecked) {
        m_bIsSelected = false;
        line += QStringLiteral(", change to false");
    } else {
        qCDebug(mendorUiLog).noquote() << line;
        return;
    }
    qCDebug(mendorUiLog).noquote() << line << ", upafe to " << m_bIsSelected;
    emit sigUpdateDeviceSelectState(m_deviceIndex, m_bIsSelected);
}

void CDeviceUpdate::slot_LockButtonClicked() {
    emit sigUpdateDeviceLockButtonClicked(m_deviceIndex);
}

// The mapping also needs to know whether the firmware is upgraded, which is asked of the thread
// for each signal. A value of 437 fills the bar to 43.7 percent and shows 43, as the division
// drops the remainder.
void CDeviceUpdate::slot_UpdateProgress(int phase, int count, int total) {
    const ProgressMapping mapping{m_installKind, kestro_usb::isSecondGeneration(m_vid, m_pid),
                                  m_bHasHidInterface, m_pUpdateThread->needFirmwareUpgrade()};
    const int value = progressPerMille(mapping, phase, count, total);
    m_progressBar->setValue(value);
    m_percentNumber->setText(QString::number(value / 10));
}

// Any state other than the two named ones counts as failure. The state is stored first because
// showFailed() reads it, so a state equal to UPDATE_RESULT_READ_ONLY shows the read-only text and
// others the general one.
void CDeviceUpdate::slot_InstallFinish(uint state) {
    m_resultState = static_cast<int32_t>(state);
    if (state == INSTALL_NOTHING_TO_DO) {
        showUpToDate();
    } else if (state == INSTALL_DONE) {
        showSuccess();
    } else {
        showFailed();
    }
    emit sigUpdateResultState(m_resultState, m_deviceIndex);
}

void CDeviceUpdate::hideProgress() {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_progressBar, m_percentNumber, m_percentSign, m_spacer}) {
        widget->hide();
    }
}

void CDeviceUpdate::showStatus(const QString& status, bool error) {
    hideProgress();
    m_errorIcon->setVisible(error);
    m_status->setText(status);
    m_status->show();
}

// The bar keeps the value it last had until the next progress signal.
void CDeviceUpdate::showProgress() {
    m_status->hide();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_spacer, m_percentNumber, m_percentSign, m_progressBar}) {
        widget->show();
    }
}

void CDeviceUpdate::showUpToDate() {
    hideProgress();
    m_status->setText(text(CLanguageString::TEXT_STR_ID_SW_IS_NEW));
    m_status->show();
}

void CDeviceUpdate::showSuccess() {
    showStatus(text(CLanguageString::TEXT_STR_ID_UPGRADE_SUCCESS), false);
}

void CDeviceUpdate::showFailed() {
    showStatus(text(m_resultState == UPDATE_RESULT_READ_ONLY
                        ? CLanguageString::TEXT_STR_ID_READ_ONLY
                        : CLanguageString::TEXT_STR_ID_INSTALL_FAILED),
               true);
}

// LOCK_SETTING_NONE hides the whole row. Otherwise the new password is stored, and the button's
// image follows it at the next applyLockButtonRule().
void CDeviceUpdate::showLockSettingResult(uint32_t result, const QString& password) {
    if (result == LOCK_SETTING_NONE) {
        hide();
        return;
    }
    m_checkBox->hide();
    hideProgress();
    m_lockButton->hide();
    m_qsPassword = password;
    // Indexed by result - 1, so the entries have to stay in the order of the LOCK_SETTING values:
    // result 3 reads the third entry, wrong password on unlock, with the error icon.
    static const struct {
        unsigned text;
        bool error;
    } kShown[] = {
        {CLanguageString::TEXT_STR_ID_UNLOCK_SUCCESS, false},
        {CLanguageString::TEXT_STR_ID_LOCK_SUCCESS, false},
        {CLanguageString::TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED, true},
        {CLanguageString::TEXT_STR_ID_PW_WRONG_LOCK_FAILED, true},
        {CLanguageString::TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED, true},
    };
    // Guards the end of the table. A larger value leaves the status text and icon as they were,
    // and the row is still shown.
    if (result <= LOCK_SETTING_WRITE_FAILED) {
        showStatus(text(kShown[result - 1].text), kShown[result - 1].error);
    }
    m_container->show();
    show();
}

// isHidden() tells whether the label itself was hidden. isVisible() would also be false while a
// parent is not shown, and the text would then be missing from the answer.
QString CDeviceUpdate::statusText() const {
    return m_status->isHidden() ? QString() : m_status->text();
}

bool CDeviceUpdate::isErrorIconShown() const {
    return !m_errorIcon->isHidden();
}

int CDeviceUpdate::progressValue() const {
    return m_progressBar->value();
}

QString CDeviceUpdate::percentText() const {
    return m_percentNumber->text();
}
