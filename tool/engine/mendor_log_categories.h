// The logging categories of mendor, one per module. All are on by default, debug messages
// included; QT_LOGGING_RULES picks modules, e.g. "*.debug=false;kestro.mendor.engine.debug=true".
#pragma once

#include <QLoggingCategory>

// "kestro.mendor.main": the start in main.
Q_DECLARE_LOGGING_CATEGORY(mendorMainLog)
// "kestro.mendor.engine": scan, HID, download, unpack and install.
Q_DECLARE_LOGGING_CATEGORY(mendorEngineLog)
// "kestro.mendor.ui": the window and its flows.
Q_DECLARE_LOGGING_CATEGORY(mendorUiLog)
