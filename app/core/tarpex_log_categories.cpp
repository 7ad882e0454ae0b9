/*
 * Defines the categories that the header declares, giving each the name that logging rules match.
 */
#include "tarpex_log_categories.h"

Q_LOGGING_CATEGORY(tarpexMainLog, "kestro.tarpex.main")
Q_LOGGING_CATEGORY(tarpexCoreLog, "kestro.tarpex.core")
Q_LOGGING_CATEGORY(tarpexWifiLog, "kestro.tarpex.wifi")
Q_LOGGING_CATEGORY(tarpexUpdateLog, "kestro.tarpex.update")
Q_LOGGING_CATEGORY(tarpexUiLog, "kestro.tarpex.ui")
