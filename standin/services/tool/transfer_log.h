// What the stand-in programs print of their transfers, one line each, for the demo and whoever
// watches them:
//   answer /kestroZiveZRA_Win.zip 1234567
//   sent /kestroZiveZRA_Win.zip 10%
//   ...
//   sent /kestroZiveZRA_Win.zip 100%
#pragma once

#include "kestro/services/http_standin.h"

namespace kestro::services {

// Prints the transfers of `server` on standard output from now on.
void printTransfers(HttpStandin& server);

}  // namespace kestro::services
