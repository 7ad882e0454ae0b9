#include <QDir>
#include <optional>

#include "core/platform_paths.h"
#include "kestro/machine/current_machine.h"
#include "kestro_win32/path_mapping.h"

// The windows flavour on another host: drive letters name folders of the simulated machine.

namespace {

QString windowsFormOf(const std::filesystem::path& hostPath) {
    const std::optional<std::string> windowsPath = kestro::win32::toWindowsPath(hostPath);
    return windowsPath
               ? QString::fromStdString(*windowsPath).replace(QLatin1Char('\\'), QLatin1Char('/'))
               : QString();
}

}  // namespace

// A Windows path whose names reach no file there (a device, an invalid name) has no host path:
// every file call on the empty path fails. Qt's calls thus fail on "NUL" as well, which a Windows
// Qt program would open as the null device.
QString platformPath(const QString& path) {
    const std::string windowsPath = path.toStdString();
    const auto hostPath = kestro::win32::toHostPath(windowsPath);
    if (hostPath) {
        return QString::fromStdString(hostPath->string());
    }
    const bool hasDrive = windowsPath.size() >= 2 && windowsPath[1] == ':';
    return hasDrive && kestro::win32::targetOf(windowsPath) != kestro::win32::PathTarget::File
               ? QString()
               : path;
}

QString platformWritePath(const QString& path) {
    const auto hostPath = kestro::win32::toHostPath(path.toStdString());
    if (!hostPath) {
        return platformPath(path);
    }
    return kestro::machine::currentMachine()->onWriteProtectedVolume(*hostPath)
               ? QString()
               : QString::fromStdString(hostPath->string());
}

// The machine's home folder; none without a machine.
QString platformHomePath() {
    const auto machine = kestro::machine::currentMachine();
    return machine->hasFolder() ? windowsFormOf(machine->homeFolder()) : QString();
}

// A current folder outside every drive of the machine has no Windows form and reads as empty.
QString platformCurrentPath() {
    return windowsFormOf(QDir::currentPath().toStdString());
}
