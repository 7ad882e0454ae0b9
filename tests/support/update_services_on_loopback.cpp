// Every test program, and every program a test starts, asks the update services at a loopback
// port where nothing listens unless the test names a service of its own: no test reaches beyond
// this machine, and no name lookup of a real service holds a test up.
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr const char* kNowhere = "https://127.0.0.1:1";

const bool kUpdateServicesOnLoopback = [] {
    for (const char* variable :
         {"TARPEX_UPDATE_SERVER", "TARPEX_UPDATE_FALLBACK", "TARPEX_UPDATE_STAGING_SERVER",
          "TARPEX_UPDATE_STAGING_FALLBACK", "MENDOR_UPDATE_WORLD_SERVERS",
          "MENDOR_UPDATE_WORLD_STAGING_SERVERS", "MENDOR_UPDATE_CHINA_SERVERS",
          "MENDOR_UPDATE_CHINA_STAGING_SERVERS"}) {
        ::setenv(variable, kNowhere, 0);
    }
    return true;
}();

}  // namespace
