/*
 * Chooses the application to open on a dongle volume and checks where it really lies. The content
 * of the volume's path file, read by readKestroPath, goes to startAppPath, which joins it or the
 * default name to the mount path and accepts the result only if isApplicationInVolume agrees. A
 * missing file selects the default, whereas a rejected path gives none and does not fall back to
 * it.
 */
#include "start_app_path.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host_environment.h"
#include "program_log.h"

namespace pellwick {

namespace {

namespace fs = std::filesystem;

constexpr char kKestroPathFile[] = ".Configure/KestroPath.ini";
constexpr char kDefaultStartApp[] = "Launch Velmo.app";

std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(mac::hostPath(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

// The bundle lies inside the volume once every link is resolved, and is an application.
bool isApplicationInVolume(const std::string& applicationPath, const std::string& mountPath) {
    std::error_code error;
    const fs::path volume = fs::canonical(mac::hostPath(mountPath), error);
    if (error) {
        return false;
    }
    // canonical fails for a path that does not exist, so a missing application ends here too.
    const fs::path application = fs::canonical(mac::hostPath(applicationPath), error);
    if (error || application.extension() != ".app" || !fs::is_directory(application, error)) {
        return false;
    }
    // Compares whole path components, not characters: for the volume "/Volumes/DISK",
    // "/Volumes/DISK2/A.app" differs at the third component, although its text begins the same.
    // The second condition below rejects the volume folder itself.
    const auto [volumeEnd, applicationAt] =
        std::mismatch(volume.begin(), volume.end(), application.begin(), application.end());
    return volumeEnd == volume.end() && applicationAt != application.end();
}

}  // namespace

std::optional<std::string> readKestroPath(const std::string& mountPath) {
    mac::programLog("mountPath = " + mountPath + "\n");
    const std::string file = mountPath + "/" + kKestroPathFile;
    mac::programLog("filePath = " + file + "\n");
    // With an empty mount path the file name would start at the root folder, so it is logged but
    // not read.
    const auto content = mountPath.empty() ? std::nullopt : readText(file);
    mac::programLog(content ? "NSString read content == " + *content + "\n"
                            : std::string("NSString read content == nil\n"));
    return content;
}

std::optional<std::string> startAppPath(const std::string& mountPath,
                                        const std::optional<std::string>& kestroPath) {
    std::string applicationPath;
    if (kestroPath) {
        // The content is used byte for byte, so the file must hold the relative path alone: with a
        // line break at its end the extension would no longer equal ".app".
        applicationPath = mountPath + "/" + *kestroPath;
        mac::programLog("app path = " + applicationPath + "\n");
    } else {
        applicationPath = mountPath + "/" + kDefaultStartApp;
        mac::programLog("app default path = " + applicationPath + "\n");
    }
    if (mountPath.empty() || !isApplicationInVolume(applicationPath, mountPath)) {
        return std::nullopt;
    }
    return applicationPath;
}

}  // namespace pellwick
