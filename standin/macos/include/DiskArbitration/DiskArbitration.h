// Our DiskArbitration subset.
#pragma once

#include <DiskArbitration/DADisk.h>
#include <DiskArbitration/DASession.h>
