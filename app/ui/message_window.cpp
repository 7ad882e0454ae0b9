/*
 * Builds a small frameless window with a warning icon, a wrapped text and a Close button, and
 * fills it in on demand. The constructor installs the translator, then creates the three parts
 * hidden and outside any layout. The first showMessage moves them into a container in the central
 * layout, and later calls reuse it. Mouse events go to m_dragging, since a frameless window has no
 * title bar to drag. Close closes this window, while the plug-out signal ends the program.
 */
#include "ui/message_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/kestro_handler.h"
#include "core/kestro_lib_api.h"
#include "core/language_string.h"
#include "core/system_util.h"

namespace {

constexpr int kMargin = 11;
// With a window width of 500 and the margin of 11 on both sides, 478 pixels remain, so the text
// column fits. Longer text wraps inside it.
constexpr int kTextWidth = 450;

}  // namespace

MessageWindow::MessageWindow(QWidget* parent) : QMainWindow(parent) {
    CKestroLibApi* const libApi = CKestroLibApi::getInstance();
    libApi->intallTranslator(libApi->getSystemLanguageID(), m_translator);
    // Qt keeps a pointer to the translator and takes no ownership, so it has to be a member that
    // lives as long as the window.
    QCoreApplication::installTranslator(&m_translator);
    connect(CKestroHandler::getInstance(), &CKestroHandler::sigKestroPlugOut, this,
            &MessageWindow::slot_KestroPlugOut);

    auto* const central = new QWidget(this);
    setCentralWidget(central);
    setWindowFlags(kFramelessWindowFlags);
    setAttribute(Qt::WA_TranslucentBackground);
    installEventFilter(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setStyleSheet(commonStyleSheet(CSystemUtil::getInstance()->findBestFont()));

    m_centralLayout = new QVBoxLayout(central);
    m_centralLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/icon_warning.png")));
    m_iconLabel->hide();
    m_textLabel = new QLabel(this);
    m_textLabel->setStyleSheet(QStringLiteral("font: 14px;color: #FFFFFF;"));
    m_textLabel->setFixedWidth(kTextWidth);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->hide();
    m_closeButton = new QPushButton(
        CLanguageString::getInstance()->getMultiStr(CLanguageString::TEXT_CLOSE), this);
    m_closeButton->setStyleSheet(QLatin1String(kButtonMarginStyle));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->hide();
    connect(m_closeButton, &QPushButton::clicked, this, &MessageWindow::slot_CloseButton);
}

void MessageWindow::showMessage(unsigned textId) {
    paintWindowBackground(*this, kWidth, kHeight);
    // The container is built once. Adding the parts to its layout also makes them its children, so
    // a second call must not repeat this.
    if (m_messageContainer == nullptr) {
        m_messageContainer = new QWidget(this);
        auto* const layout = new QVBoxLayout(m_messageContainer);
        layout->addWidget(m_iconLabel, 0, Qt::AlignCenter);
        layout->addWidget(m_textLabel, 0, Qt::AlignCenter);
        layout->addWidget(m_closeButton, 0, Qt::AlignCenter);
        m_centralLayout->addWidget(m_messageContainer);
    }
    // The constructor hid the three parts explicitly, and Qt does not show such children together
    // with their parent. They need their own show() besides that of the container.
    m_iconLabel->show();
    m_textLabel->setText(CLanguageString::getInstance()->getMultiStr(textId));
    m_textLabel->show();
    m_closeButton->show();
    centreOnDesktop(*this);
    m_messageContainer->show();
    show();
    CSystemUtil::getInstance()->createZraRunFlag();
}

void MessageWindow::slot_CloseButton() {
    close();
}

// The dongle was removed: the program ends, with every other copy of it.
void MessageWindow::slot_KestroPlugOut() {
    endProgramOnDongleRemoval();
}

void MessageWindow::mousePressEvent(QMouseEvent* event) {
    m_dragging.press(*event);
}

void MessageWindow::mouseReleaseEvent(QMouseEvent*) {
    m_dragging.release();
}

void MessageWindow::mouseMoveEvent(QMouseEvent* event) {
    m_dragging.move(*this, *event);
}
