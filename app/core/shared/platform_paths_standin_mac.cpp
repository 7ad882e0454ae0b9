#include <QDir>

#include "core/platform_paths.h"
#include "kestro/machine/current_machine.h"
#include "kestro_macos/path_mapping.h"

// The macOS flavour on another host: the machine's volumes are mounted at "/Volumes/<name>" and
// its home folders lie in "/Users" for the program, and in the machine folder on the host; other
// folders are host folders.

QString platformPath(const QString& path) {
    return QString::fromStdString(kestro::macos::toHostPath(path.toStdString()).string());
}

// Write protection is honoured by the Windows flavour's stand-ins only.
QString platformWritePath(const QString& path) {
    return platformPath(path);
}

// The machine's home folder ("/Users/<user>"); none without a machine, so that nothing lands in
// the host's.
QString platformHomePath() {
    const auto machine = kestro::machine::currentMachine();
    return machine->hasFolder()
               ? QString::fromStdString(kestro::macos::toMacPath(machine->homeFolder()))
               : QString();
}

QString platformCurrentPath() {
    return QString::fromStdString(kestro::macos::toMacPath(QDir::currentPath().toStdString()));
}
