// The programs the update tool starts when it ends: the USB-arrival agent it ended at start,
// and the folder-removal program once for each temporary unpack folder.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ExitProgramStart {
    QString program;  // "C:/Users/me/AppData/Local/Velmo/pellwick.exe"
    QStringList arguments;
};

// The unpack folders of a session (empty: not unpacked).
struct UnpackFolders {
    QString zra;
    QString zraFirmware;
    QString run;
    QString runFirmware;
    QString kestroOneFirmware;
};

// The agent's path in the home folder `home` ("C:/Users/me").
QString exitAgentPath(const QString& home);

// What the exit routine starts, in order: the agent without arguments when `agentExists`, then
// `toolFolder`/purgix.exe with "ManualProtection" and one folder for each non-empty folder in
// the order ZRA firmware, Run firmware, KestroOne firmware, ZRA, Run, its "/" turned into "\".
QList<ExitProgramStart> exitProgramStarts(bool agentExists, const QString& home,
                                          const QString& toolFolder, const UnpackFolders& folders);
