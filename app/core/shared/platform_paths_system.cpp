#include <QDir>

#include "core/platform_paths.h"

// On the real systems the program's paths are the file system's own.
QString platformPath(const QString& path) {
    return path;
}

QString platformWritePath(const QString& path) {
    return path;
}

QString platformHomePath() {
    return QDir::homePath();
}

QString platformCurrentPath() {
    return QDir::currentPath();
}
