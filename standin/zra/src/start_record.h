// What the stand-in records in the machine folder, one JSON object per line of
// "<machine>/zra/events.jsonl", so that tests see how it was started and what it was asked:
//   {"event":"start","pid":1234,"arguments":["ManualProtection","-p=E:/"]}
//   {"event":"close","pid":1234}
#pragma once

#include <string>
#include <vector>

namespace kestro::zra {

// Appends one event; nothing happens without a machine. `arguments` only for "start".
void recordEvent(const std::string& event, const std::vector<std::string>& arguments = {});

}  // namespace kestro::zra
