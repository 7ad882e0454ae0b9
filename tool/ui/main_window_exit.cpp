// Leaving the tool (the exit routine and closing) and the about panel over the window.
#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <string>

#include "copyright_window.h"
#include "core/platform_paths.h"
#include "exit_programs.h"
#include "main_window.h"
#include "platform/win/module_folder_win.h"
#include "platform/win/windows_command_line.h"
#include "program_start.h"
#include "system_util.h"
#include "tool_window_look.h"
#include "zra_update_handler.h"

namespace {

// The running program's folder in the tool's form ("C:/Tools"); empty when unknown.
QString programFolder() {
    // The folder's buffer is released when this variable goes out of scope, so the text is copied
    // out of it.
    const ModuleFolder folder = getModuleDirectory();
    if (folder == nullptr) {
        return QString();
    }
    QString text = QString::fromWCharArray(folder.get());
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Turns C:/Tools/ into C:/Tools, and a drive root C:/ into C:.
    while (text.endsWith(QLatin1Char('/'))) {
        text.chop(1);
    }
    return text;
}

}  // namespace

void MainWindow::_closeApp() {
    if (m_bIsExitDone) {
        return;
    }
    // Set before the work starts, so a second call, even one arriving during the first, does
    // nothing.
    m_bIsExitDone = true;
    for (const KestroDeviceInfoTag& device : m_deviceInfoList) {
        // The result is ignored: a dongle already unplugged must not hold up the exit.
        _setKestroLedState(device, KESTRO_LED_NORMAL);
    }
    CSystemUtil::getInstance()->setSystemKeepAwake(false);
    const QString home = platformHomePath();
    // Windows does not delete a folder that is a running process's current folder, so the tool
    // moves to the home folder before the removal program starts. The copy of the path is needed
    // because replace changes the string in place.
    mendor_setCurrentFolder(
        QString(home).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString().c_str());
    _startExitPrograms();
}

void MainWindow::_startExitPrograms() {
    const QString home = platformHomePath();
    const bool agentExists = QFileInfo::exists(platformPath(exitAgentPath(home)));
    // Paths are empty for packages that were not unpacked in this run.
    const UnpackFolders folders{m_qsUnzipZraFolderPath, m_qsUnzipZraFwFolderPath,
                                m_qsUnzipRunFolderPath, m_qsUnzipRunFwFolderPath,
                                m_qsUnzipKestroOneFwFolderPath};
    for (const ExitProgramStart& start :
         exitProgramStarts(agentExists, home, programFolder(), folders)) {
        // A program that cannot be started is not reported: the tool is ending.
        mendor_startDetachedProcess(
            windowsCommandLine(start.program, start.arguments).toStdWString().c_str());
    }
}

void MainWindow::_stopUpdater() {
    m_pUpdater->stopAndWait();
}

void MainWindow::slot_CloseButton() {
    _closeApp();
    close();
}

// The about panel lies over a dimmed still picture of the page. The panel is made once and belongs
// to the window, which deletes it.
void MainWindow::slot_LogoButton() {
    if (m_pCopyrightWindow == nullptr) {
        m_pCopyrightWindow = new CopyrightWindow(m_qsFontFamily, this);
        connect(m_pCopyrightWindow, &CopyrightWindow::sigCopyrightWindowClose, this,
                &MainWindow::slot_CopyrightWindowClose);
    }
    m_pBackground.reset();
    // Taken before the page container is hidden, or the picture would lack the page.
    const QImage page = grab().toImage();
    auto dimmed = std::make_unique<QPixmap>(page.size());
    dimmed->fill(Qt::transparent);
    {
        QPainter painter(dimmed.get());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(0, 0, page);
        // Alpha 80 of 255 lays about 31 percent grey over the picture.
        painter.setBrush(QColor(140, 140, 140, 80));
        painter.drawRoundedRect(dimmed->rect(), 5, 5, Qt::AbsoluteSize);
    }
    setWidgetBackground(*m_pCentralWidget, *dimmed);
    m_pBackground = std::move(dimmed);
    // The real widgets are hidden so that only their picture shows behind the panel. Page 0 is the
    // start page; for other pages the list container may not have been built yet.
    if (m_page == 0) {
        m_pStartContainer->hide();
    } else if (m_pListContainer != nullptr) {
        m_pListContainer->hide();
    }
    m_pCopyrightWindow->setWindowSize(width(), height());
    m_pCopyrightWindow->show();
    m_pCopyrightWindow->raise();
}

// Drawing the page again brings back its container and replaces the dimmed background. Passing
// false keeps the list from being treated as a new scan.
void MainWindow::slot_CopyrightWindowClose() {
    if (m_page == 0) {
        drawStartScanUIPage();
    } else {
        drawDeviceListUIPage(false);
    }
}
