/*
 * Supplies the fixed macOS folder; its trailing separator lets a name be appended directly.
 */
#include "util/temporary_folder_mac.h"

std::string zd_Util_SystemTemporaryFolder() {
    return "/tmp/";
}
