// Which start app the agent opens on a dongle volume: the one that ".Configure/KestroPath.ini"
// names, or the volume's default "Launch Velmo.app".
#pragma once

#include <optional>
#include <string>

namespace pellwick {

// The content of the volume's KestroPath.ini; none when the volume is not known (an empty
// mount path) or the file cannot be read. Logs the mount path, the file and its content.
std::optional<std::string> readKestroPath(const std::string& mountPath);

// The application path for the volume mounted at `mountPath`: the one `kestroPath` names, or
// the default start app without it; none unless it counts: it exists, is a folder, names an
// application bundle and lies inside the volume (a path in KestroPath.ini that leads
// elsewhere, through ".." or a link, never counts). Logs the path.
std::optional<std::string> startAppPath(const std::string& mountPath,
                                        const std::optional<std::string>& kestroPath);

}  // namespace pellwick
