// The logging categories of tarpex, one per module. All are on by default, debug messages
// included; QT_LOGGING_RULES picks modules, e.g. "*.debug=false;kestro.tarpex.update.debug=true"
// for the updater's messages alone.
#pragma once

#include <QLoggingCategory>

// "kestro.tarpex.main": the launch decision in main.
Q_DECLARE_LOGGING_CATEGORY(tarpexMainLog)
// "kestro.tarpex.core": the library binding, the button handler, the settings store, the
// tunnelled client socket and the system calls.
Q_DECLARE_LOGGING_CATEGORY(tarpexCoreLog)
// "kestro.tarpex.wifi": the Wi-Fi dongle handler.
Q_DECLARE_LOGGING_CATEGORY(tarpexWifiLog)
// "kestro.tarpex.update": the updater (update service, receiver download, installation).
Q_DECLARE_LOGGING_CATEGORY(tarpexUpdateLog)
// "kestro.tarpex.ui": the windows and pages.
Q_DECLARE_LOGGING_CATEGORY(tarpexUiLog)
