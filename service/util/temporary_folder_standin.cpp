// The macOS flavour built against the stand-ins: in place of "/tmp/" the simulated machine's
// temporary folder, so that tests never write queue files, service_config.ini or report
// folders into the host's /tmp and each test sees only its own machine. This is the only place
// where the product's macOS code asks the stand-ins for a folder.
#include "kestro_macos/temporary_folder.h"
#include "util/temporary_folder_mac.h"

std::string zd_Util_SystemTemporaryFolder() {
    return kestro::macos::temporaryFolder();
}
