// Running applications by bundle identifier, shared by the start app and the agent.
#pragma once

#include <string_view>

namespace mac {

// Whether an application with that bundle identifier runs; a match logs
// "appIdentifier = <id> is running".
bool isApplicationRunning(std::string_view bundleIdentifier);

// Force-terminates every running application with that bundle identifier, logging
// "erminateApp - processIdentifier = <pid> is running" for each.
void erminateApp(std::string_view bundleIdentifier);

}  // namespace mac
