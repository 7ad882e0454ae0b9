// The macOS system tools that the program runs (open, killall).
#pragma once

#include <QString>

// The path of the system tool `name`: "/usr/bin/<name>" on macOS; against the stand-ins, the
// simulated machine's own tool, which reaches only the machine's processes.
QString systemToolPath(const QString& name);
