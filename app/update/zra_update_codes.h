// The updater's command bytes and the states of its download result.
#pragma once

#include <QtGlobal>

// The commands of setUpdateActive.
enum ZraUpdateCommand : char {
    ZraUpdateCheck = 0,
    ZraUpdateDownloadFromService = 1,
    ZraUpdateDownloadFromDevice = 2,
    ZraUpdateInstall = 3,
};

// The state of sigUpdateDownloadUpdateResult.
enum ZraDownloadState : uint {
    ZraDownloadServiceSuccess = 0,
    ZraDownloadDeviceSuccess = 1,
    ZraDownloadServiceFailed = 2,
    ZraDownloadServiceCancelled = 3,
    ZraDownloadDeviceTransferFailed = 4,  // no connection, broken transfer, MD5, storing
    ZraDownloadDeviceNoFile = 5,          // no complete header, status not 200, bad length
    ZraDownloadDeviceVersionTooOld = 6,
};
