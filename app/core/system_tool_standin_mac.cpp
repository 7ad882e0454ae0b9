#include "core/system_tool_mac.h"
#include "kestro_macos/system_tools.h"

QString systemToolPath(const QString& name) {
    return QString::fromStdString(kestro::macos::systemToolPath(name.toStdString()));
}
