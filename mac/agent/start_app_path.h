// Which start app the agent opens on a dongle volume: the one that ".Configure/KestroPath.ini"
// names, or the volume's default "Launch Velmo.app".
#pragma once

#include <optional>
#include <string>

namespace pellwick {

// The application path for the volume mounted at `mountPath`, when it counts: it exists, is a
// folder, names an application bundle and lies inside the volume (a path in KestroPath.ini
// that leads elsewhere, through ".." or a link, never counts). Logs the Part's texts.
std::optional<std::string> startAppPath(const std::string& mountPath);

}  // namespace pellwick
