// The two actions of the missing-driver page on Windows: installing the dongle's driver with the
// setup program that the dongle carries, or opening the driver download page.
#pragma once

#include <QString>

// Starts the setup program at `setupPath` (a path of the program's form) detached and without
// arguments when it names an existing file; otherwise nothing happens. The outcome of the start
// is not examined.
void installKestroZiveDriver(const QString& setupPath);

// Opens the driver download page (the staging page in test mode) with the user's handler for
// web addresses; the outcome is not examined.
void downloadKestroZiveDriver(bool testMode);

// The driver download page.
QString kestroZiveDriverDownloadPage(bool testMode);
