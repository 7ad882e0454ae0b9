/*
 * Places the system tools in the fixed folder "/usr/bin/".
 */
#include "core/system_tool_mac.h"

QString systemToolPath(const QString& name) {
    return QStringLiteral("/usr/bin/") + name;
}
