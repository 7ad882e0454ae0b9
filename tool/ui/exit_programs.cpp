/*
 * Works out what to launch at exit as plain data and launches nothing itself. The agent, when the
 * caller says it exists, comes first, and one removal command follows for each unpack folder in
 * use.
 */
#include "exit_programs.h"

namespace {

constexpr char kAgentFolder[] = "AppData/Local/Velmo";
constexpr char kAgentProgram[] = "pellwick.exe";
constexpr char kRemovalProgram[] = "purgix.exe";
constexpr char kRemovalArgument[] = "ManualProtection";

}  // namespace

QString exitAgentPath(const QString& home) {
    // The two-argument arg() fills both places in one pass, so a "%1" inside the home path is not
    // replaced again.
    return QStringLiteral("%1/%2").arg(
        home,
        QStringLiteral("%1/%2").arg(QLatin1String(kAgentFolder), QLatin1String(kAgentProgram)));
}

QList<ExitProgramStart> exitProgramStarts(bool agentExists, const QString& home,
                                          const QString& toolFolder, const UnpackFolders& folders) {
    QList<ExitProgramStart> starts;
    if (agentExists) {
        starts.append({exitAgentPath(home), {}});
    }
    const QString removal = QStringLiteral("%1/%2").arg(toolFolder, QLatin1String(kRemovalProgram));
    // Firmware folders first: they lie inside the package folders on some packages.
    for (const QString* folder : {&folders.zraFirmware, &folders.runFirmware,
                                  &folders.kestroOneFirmware, &folders.zra, &folders.run}) {
        // An empty name means nothing was unpacked, so no removal program is started for it.
        if (folder->isEmpty()) {
            continue;
        }
        QString windowsFolder = *folder;
        windowsFolder.replace(QLatin1Char('/'), QLatin1Char('\\'));
        starts.append({removal, {QLatin1String(kRemovalArgument), windowsFolder}});
    }
    return starts;
}
