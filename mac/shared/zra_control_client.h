// The client side of the streaming application's control socket, shared by the start app and
// the agent: asking a running application for its type, and asking it to close. Each request
// uses a connection of its own; each call blocks for at most the connect, 100 ms and one
// bounded receive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mac {

// Where the client's messages go: the agent writes them to standard output as they are, the
// start app to the system log behind the request's name.
using ControlLog = std::function<void(const std::string& request, const std::string& text)>;

// The type byte of the running application; 0 when the exchange fails in any way (nothing
// listening, a peer of another user, a short, late, split or malformed reply).
uint8_t getcurrentZRAType(const ControlLog& log);

// True when the close request was connected and sent completely; the application's end is not
// awaited.
bool sendCmdtoCloseZRA(const ControlLog& log);

}  // namespace mac
