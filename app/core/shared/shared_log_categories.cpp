/*
 * Defines logging categories under the "kestro." prefix, which the log format recognises.
 */
#include "core/shared_log_categories.h"

Q_LOGGING_CATEGORY(settingsDatabaseLog, "kestro.settings")
Q_LOGGING_CATEGORY(updateServiceLog, "kestro.updateservice")
