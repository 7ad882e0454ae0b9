/*
 * Publishes the receiver's version text and packages as routes on a given HttpStandin, under names
 * built from the platform string. Each package is paired with an MD5 text that is computed once,
 * when the routes are set, while the package itself is read from disk at each request.
 */
#include "kestro/services/receiver_file_server.h"

#include "kestro/services/update_service.h"

namespace kestro::services {

ReceiverFileNames receiverFileNames(const std::string& platform) {
    // The values are matched by position, so their order must follow that of the struct.
    return {"kestroZiveZRA_Version.txt", "kestroZiveZRALite_" + platform + "_MD5.txt",
            "kestroZiveZRA_" + platform + "_MD5.txt", "kestroZiveZRALite_" + platform + ".zip",
            "kestroZiveZRA_" + platform + ".zip"};
}

void serveReceiverFiles(HttpStandin& server, const ReceiverFiles& files) {
    const ReceiverFileNames names = receiverFileNames(files.platform);
    if (files.versionText) {
        server.route("/" + names.version, Answer::text(*files.versionText));
    }
    if (!files.lightPackage.empty()) {
        server.route("/" + names.lightMd5, Answer::text(md5HexOfFile(files.lightPackage) + "\n"));
        server.route("/" + names.lightPackage, Answer::ofFile(files.lightPackage));
    }
    if (!files.fullPackage.empty()) {
        server.route("/" + names.fullMd5, Answer::text(md5HexOfFile(files.fullPackage) + "\n"));
        server.route("/" + names.fullPackage, Answer::ofFile(files.fullPackage));
    }
}

}  // namespace kestro::services
