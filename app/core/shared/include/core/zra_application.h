// What the program relies on from the streaming application (Orbalo): where it is installed,
// the flag file it recreates once it runs, and its local control socket.
#pragma once

#include <array>
#include <cstdint>

namespace zra {

// The install folder inside the data folder, and the installed forms in it.
inline constexpr char kInstallFolderName[] = "kestroZiveZra";
inline constexpr char kMacBundleName[] = "Orbalo.app";
inline constexpr char kMacExecutableFolder[] = "Contents/MacOS";
inline constexpr char kMacExecutableName[] = "Orbalo";
// First line: the installed version.
inline constexpr char kMacVersionFile[] = "Contents/appVersion";
// Its version resource's "FileVersion" is the installed version.
inline constexpr char kWindowsExecutableName[] = "Orbalo.exe";

// Flag files of the data folder. The application creates the run flag again once it runs; the
// hand-over flag tells the macOS start app that the application was started directly.
inline constexpr char kRunFlagName[] = "appRunning~";
inline constexpr char kHandOverFlagName[] = "kestroToZraFlag~";

// First argument of every start on Windows, and the argument that carries the starting
// program's folder ("-p=" and the folder).
inline constexpr char kManualProtectionArgument[] = "ManualProtection";
inline constexpr char kProgramFolderArgumentPrefix[] = "-p=";

// The local stream socket on which a running application takes control requests.
inline constexpr char kControlSocketPath[] = "/tmp/zra_backend_server_control_channel";

// Control frames, integers big-endian: magic (2 bytes), payload length (4), command (2), then
// the payload. Requests carry no payload.
inline constexpr std::array<uint8_t, 2> kRequestMagic{0x88, 0x55};
inline constexpr std::array<uint8_t, 2> kReplyMagic{0x55, 0x88};
inline constexpr std::array<uint8_t, 2> kGetTypeCommand{0x02, 0x01};
inline constexpr std::array<uint8_t, 2> kCloseCommand{0x01, 0x01};
inline constexpr size_t kFrameHeaderLength = 8;
// The reply to get type: the header with payload length 1, then the type byte.
inline constexpr size_t kGetTypeReplyLength = kFrameHeaderLength + 1;
// An application of this type is left running by the start app and the agent.
inline constexpr uint8_t kKeepRunningType = 3;

}  // namespace zra
