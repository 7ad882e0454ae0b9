/*
 * Lays out one page in two forms and reports through sigExit when the user is done with it. For a
 * missing driver it first looks for the setup program, and the result decides the text, the
 * caption of the action button and what a click on it starts. For a failed port it hides the
 * action button and centres Exit. The constructor leaves the title and the action caption empty,
 * so showSetting has to run before the page is of use.
 */
#include "ui/no_driver_widget.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "core/kestro_lib_api.h"
#include "core/language_string.h"
#include "core/platform_paths.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "ui/window_look.h"

namespace {

constexpr int kHeight = 200;
constexpr int kButtonBottom = 184;
constexpr char kDriverSetupFile[] = "driver/KestroZiveDriver_setup.exe";

}  // namespace

CKestroNoDriverWidget::CKestroNoDriverWidget(QWidget* parent)
    : QWidget(parent), m_fontFamily(CSystemUtil::getInstance()->findBestFont()) {
    setStyleSheet(editPageStyleSheet(m_fontFamily));
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(kPageWidth, kHeight);

    m_titleLabel = makePageTitle(QString(), this);

    m_textLabel = new QLabel(this);
    m_textLabel->setStyleSheet(QStringLiteral("font: bold 13px;color: #FFFFFF;"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->setContentsMargins(0, 0, 0, 0);
    m_textLabel->setFixedSize(470, 80);
    m_textLabel->move(15, 60);
    m_textLabel->hide();

    m_exitButton = makePageButton(uiText(CLanguageString::TEXT_EXIT), this);
    connect(m_exitButton, &QPushButton::clicked, this, &CKestroNoDriverWidget::slot_ExitButton);
    m_actionButton = makePageButton(QString(), this);
    connect(m_actionButton, &QPushButton::clicked, this, &CKestroNoDriverWidget::slot_ActionButton);
}

// Can be called again with the other kind: both layouts set the texts, the button positions and
// the visibility of the action button anew.
void CKestroNoDriverWidget::showSetting(type kind) {
    if (kind == CONNECT_FAILED) {
        _showFailedLayout();
    } else {
        _showDriverLayout();
    }
}

void CKestroNoDriverWidget::slot_ExitButton() {
    emit sigExit();
}

void CKestroNoDriverWidget::slot_ActionButton() {
    // Uses the result of the search made when the driver layout was last shown; the drive is not
    // searched again at the click. sigExit follows on both branches.
    if (m_isFoundDriverTool) {
        _installKestroZiveDriver();
    } else {
        _downloadKestroZiveDriver();
    }
    emit sigExit();
}

// The setup program lies in the folder "driver" of the drive the program runs from.
void CKestroNoDriverWidget::_checkIsHasDriverTool() {
    // Two characters of the current path give the drive, so "E:\\tools" leads to
    // "E:/driver/KestroZiveDriver_setup.exe". The replacement runs on the joined path and turns
    // any backslash into a slash.
    const QString path = QStringLiteral("%1/%2")
                             .arg(platformCurrentPath().left(2), QLatin1String(kDriverSetupFile))
                             .replace(QLatin1Char('\\'), QLatin1Char('/'));
    qCDebug(tarpexUiLog) << "KestroZive driver path = " << path;
    // A folder of this name does not count as the setup program. The check uses the path as
    // converted by platformPath, but the member keeps the form with slashes.
    m_isFoundDriverTool = QFileInfo(platformPath(path)).isFile();
    m_driverSetupPath = m_isFoundDriverTool ? path : QString();
}

void CKestroNoDriverWidget::_showDriverLayout() {
    // Has to come first, because the flag it sets chooses the text and caption below.
    _checkIsHasDriverTool();
    const QString model = CKestroLibApi::getInstance()->getDeviceMoelString();
    m_titleLabel->setText(uiText(CLanguageString::TEXT_KESTRO_REQUIRE_DRIVER));
    if (m_isFoundDriverTool) {
        m_textLabel->setText(uiText(CLanguageString::TEXT_KESTRO_NO_DRIVER).arg(model));
        m_actionButton->setText(uiText(CLanguageString::TEXT_INSTALL));
    } else {
        m_textLabel->setText(
            uiText(CLanguageString::TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE).arg(model));
        m_actionButton->setText(uiText(CLanguageString::TEXT_DOWNLOAD));
    }
    // Placed on every call, because the caption has just changed and _showFailedLayout may have
    // moved Exit to the centre.
    placeButtonPairOnBottom(*m_exitButton, *m_actionButton, kButtonBottom);
    m_titleLabel->show();
    m_textLabel->show();
    m_exitButton->show();
    m_actionButton->show();
}

void CKestroNoDriverWidget::_showFailedLayout() {
    m_titleLabel->setText(uiText(CLanguageString::TEXT_CONNECT_FAILED));
    m_textLabel->setText(uiText(CLanguageString::TEXT_KESTRO_PORT_FAILED)
                             .arg(CKestroLibApi::getInstance()->getDeviceMoelString()));
    m_exitButton->adjustSize();
    // The + 1 makes kButtonBottom the last pixel row of the button: with a height of 30 it starts
    // at 155 and covers rows 155 to 184.
    m_exitButton->move((kPageWidth - m_exitButton->width()) / 2,
                       kButtonBottom + 1 - m_exitButton->height());
    m_titleLabel->show();
    m_textLabel->show();
    m_exitButton->show();
    m_actionButton->hide();
}
