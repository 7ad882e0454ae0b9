// The logging categories of the code that the main program and the update tool share. Like the
// programs' own categories they are on by default, debug messages included; QT_LOGGING_RULES
// turns them off or on one by one ("kestro.settings.debug=false").
#pragma once

#include <QLoggingCategory>

// "kestro.settings": the settings database on the dongle volume.
Q_DECLARE_LOGGING_CATEGORY(settingsDatabaseLog)
// "kestro.updateservice": the requests to the update web service and its trust settings.
Q_DECLARE_LOGGING_CATEGORY(updateServiceLog)
