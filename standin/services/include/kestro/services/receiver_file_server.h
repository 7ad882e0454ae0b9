// The receiver's HTTP file server stand-in: plain HTTP on a loopback port that the simulated
// machine maps the receiver's port 8080 to, so the dongle stand-in's tunnel reaches it. It serves
// the version file, the MD5 files and the light and full packages under the names the program
// asks for; the scripted answers of HttpStandin give the faults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kestro/services/http_standin.h"

namespace kestro::services {

inline constexpr char kReceiverAddress[] = "192.168.43.1";
inline constexpr uint16_t kReceiverFileServerPort = 8080;

// The receiver's file names of one platform ("Mac" or "Win").
struct ReceiverFileNames {
    std::string version;
    std::string lightMd5;
    std::string fullMd5;
    std::string lightPackage;
    std::string fullPackage;
};
ReceiverFileNames receiverFileNames(const std::string& platform);

struct ReceiverFiles {
    std::string platform;                    // "Mac" or "Win"
    std::optional<std::string> versionText;  // none: the version file is missing (404)
    std::filesystem::path lightPackage;      // empty: no light package nor its MD5 file
    std::filesystem::path fullPackage;       // empty: no full package nor its MD5 file
};

// Routes "/<name>" for each file that `files` names.
void serveReceiverFiles(HttpStandin& server, const ReceiverFiles& files);

}  // namespace kestro::services
