/*
 * Runs an animation with a text over it and switches both together with the page. The constructor
 * creates the children once, as children of the page, and leaves the movie stopped. show() and
 * hide() then start or stop the movie and show or hide the labels along with the widget. The close
 * button depends on a flag that the owner sets before show(), or on showCloseButton() while the
 * page is up; its click is passed on as a signal.
 */
#include "ui/wifi_connecting_widget.h"

#include <QBitmap>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

#include "core/language_string.h"
#include "core/system_util.h"
#include "ui/window_look.h"

namespace {

constexpr int kHeight = 200;

}  // namespace

CKestroWifiConnectingWidget::CKestroWifiConnectingWidget(QWidget* parent)
    : QWidget(parent),
      m_movie(new QMovie(QStringLiteral(":/images/searchToConnect.gif"), QByteArray(), this)),
      m_movieLabel(new QLabel(this)),
      m_textLabel(new QLabel(this)),
      m_closeButton(makeCloseIconButton(this)) {
    setStyleSheet(commonStyleSheet(CSystemUtil::getInstance()->findBestFont()));
    // The animation is clipped to a rounded rectangle of radius 10.
    m_movieLabel->setMask(roundedBackground(kPageWidth, kHeight, 10).mask());
    m_movieLabel->setMovie(m_movie);
    m_movieLabel->move(0, 0);
    m_movieLabel->hide();
    m_textLabel->setText(
        CLanguageString::getInstance()->getMultiStr(CLanguageString::TEXT_KESTRO_WIFI_CONNECTING));
    m_textLabel->setStyleSheet(QStringLiteral("font: 14px;color: #7AD42B;"));
    m_textLabel->adjustSize();
    m_textLabel->move(250, 150);
    m_textLabel->hide();
    connect(m_closeButton, &QPushButton::clicked, this,
            &CKestroWifiConnectingWidget::slot_CloseButton);
}

// Hides QWidget::show(), which is not virtual: a call through a QWidget pointer would show the
// page without starting the movie.
void CKestroWifiConnectingWidget::show() {
    if (m_firstContact) {
        m_closeButton->show();
    }
    m_movie->start();
    // start() must come first: it loads a frame, and the label takes that frame's size.
    m_movieLabel->resize(m_movie->currentPixmap().size());
    m_movieLabel->show();
    m_textLabel->show();
    QWidget::show();
}

void CKestroWifiConnectingWidget::hide() {
    m_closeButton->hide();
    m_movie->stop();
    m_movieLabel->hide();
    m_textLabel->hide();
    QWidget::hide();
}

void CKestroWifiConnectingWidget::showCloseButton() {
    m_closeButton->show();
    m_closeButton->raise();
}

void CKestroWifiConnectingWidget::slot_CloseButton() {
    emit sigCloseWifiConnectingUI();
}
