/*
 * Holds the one definition of each logging category the header declares.
 */
#include "mendor_log_categories.h"

Q_LOGGING_CATEGORY(mendorMainLog, "kestro.mendor.main")
Q_LOGGING_CATEGORY(mendorEngineLog, "kestro.mendor.engine")
Q_LOGGING_CATEGORY(mendorUiLog, "kestro.mendor.ui")
