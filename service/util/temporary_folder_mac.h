// macOS: the shared temporary folder ("/tmp/"), with its trailing separator. The build picks
// one of two bodies: the system's folder, or, against the stand-ins, the simulated machine's.
#pragma once

#include <string>

std::string zd_Util_SystemTemporaryFolder();
