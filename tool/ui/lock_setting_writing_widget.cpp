/*
 * Lays out a fixed-size page once, and start() then fills in the texts, shows the labels and runs
 * the animation. stop() halts only the movie, so the page stays visible until its owner hides it.
 */
#include "lock_setting_writing_widget.h"

#include <QDebug>
#include <QLabel>
#include <QMovie>

#include "mendor_log_categories.h"
#include "tool_window_look.h"

CLockSettingWritingWidget::CLockSettingWritingWidget(int language, const QString& fontFamily,
                                                     QWidget* parent)
    : QWidget(parent), m_language(language), m_fontFamily(fontFamily) {
    prepareDialog(*this, fontFamily);
    setFixedSize(kToolWindowWidth, 200);

    m_pTitleLabel = makeDialogTitle(language, this);

    m_pTextLabel = new QLabel(this);
    m_pTextLabel->setStyleSheet(QStringLiteral("font: 14px;color: #FFFFFF;"));
    m_pTextLabel->setAlignment(Qt::AlignCenter);
    m_pTextLabel->setFixedSize(460, 60);
    // 20 + 460 + 20 and, for the animation, 50 + 400 + 50 both make 500, which centres them on a
    // 500-pixel page.
    m_pTextLabel->move(20, 70);
    m_pTextLabel->setWordWrap(true);
    m_pTextLabel->hide();

    m_pProgressMovie = new QMovie(QStringLiteral(":/images/slider.gif"), QByteArray(), this);
    m_pProgressBarLabel = new QLabel(this);
    m_pProgressBarLabel->setMovie(m_pProgressMovie);
    m_pProgressBarLabel->setFixedSize(400, 20);
    m_pProgressBarLabel->move(50, 130);
    m_pProgressBarLabel->hide();
    qCDebug(mendorUiLog) << "m_pProgressBarLabel->size()=" << m_pProgressBarLabel->size();
}

void CLockSettingWritingWidget::start(const QString& title, const QString& text) {
    m_pTitleLabel->setText(title);
    // A centred position depends on the title's width, so the text is set first.
    centreTitle(*m_pTitleLabel, 30);
    m_pTitleLabel->show();
    m_pTextLabel->setText(text);
    m_pTextLabel->show();
    m_pProgressMovie->start();
    m_pProgressBarLabel->show();
}

void CLockSettingWritingWidget::stop() {
    m_pProgressMovie->stop();
}
