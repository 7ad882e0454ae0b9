// What the stand-in server programs (kestro-update-service, kestro-receiver) share: their
// options, their lifetime and what they print.
//
// They print their transfers, one line each, for the demo and whoever watches them:
//   answer /kestroZiveZRA_Win.zip 1234567
//   sent /kestroZiveZRA_Win.zip 10%
//   ...
//   sent /kestroZiveZRA_Win.zip 100%
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestro/services/http_standin.h"

namespace kestro::services {

// Takes a leading "--rate BYTES_PER_SECOND" off `arguments`: 0 when there is none, none when
// it is malformed.
std::optional<uint64_t> takeRateOption(std::vector<std::string>& arguments);

// Paces `server`'s bodies at `bytesPerSecond` (0: none) and prints its transfers on standard
// output from now on.
void serveVisibly(HttpStandin& server, uint64_t bytesPerSecond);

// Returns once standard input has ended: the programs serve until whoever started them lets go
// of their input.
void waitForInputEnd();

}  // namespace kestro::services
