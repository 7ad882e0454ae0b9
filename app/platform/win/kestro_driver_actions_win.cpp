/*
 * Starts a driver setup program from a local path, or hands a download address to the shell. Both
 * actions return at once and give the caller no result; only a failed process start is logged.
 */
#include <windows.h>

#include <shellapi.h>

#include <QDebug>
#include <QFileInfo>
#include <string>

#include "core/platform_paths.h"
#include "core/tarpex_log_categories.h"
#include "platform/win/kestro_driver_actions.h"
#include "platform/win/wide_text.h"
#include "platform/win/windows_command_line.h"

namespace {

constexpr char kDownloadPath[] = "/api/velmopro/zra/kestroplus/download";
constexpr char kProductionHost[] = "download.velmo-devices.com";
constexpr char kStagingHost[] = "staging-download.velmo-devices.com";

}  // namespace

QString kestroZiveDriverDownloadPage(bool testMode) {
    return QStringLiteral("https://%1%2")
        .arg(QLatin1String(testMode ? kStagingHost : kProductionHost),
             QLatin1String(kDownloadPath));
}

void installKestroZiveDriver(const QString& setupPath) {
    // isFile() also turns away a folder of that name.
    if (setupPath.isEmpty() || !QFileInfo(platformPath(setupPath)).isFile()) {
        return;
    }
    // The replacement works on a copy, so the caller's path keeps its slashes. The string is not
    // const because CreateProcessW may write into the command line it is given.
    std::basic_string<WCHAR> commandLine = toWideUnits(windowsCommandLine(
        QString(setupPath).replace(QLatin1Char('/'), QLatin1Char('\\')), QStringList()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        qCDebug(tarpexCoreLog, "installKestroZiveDriver : CreateProcessW failed, error = %u",
                GetLastError());
        return;
    }
    // Closing both handles does not end the setup program; it only gives up this program's hold on
    // it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void downloadKestroZiveDriver(bool testMode) {
    const std::basic_string<WCHAR> page = toWideUnits(kestroZiveDriverDownloadPage(testMode));
    const std::basic_string<WCHAR> open = toWideUnits(QStringLiteral("open"));
    ShellExecuteW(nullptr, open.c_str(), page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
