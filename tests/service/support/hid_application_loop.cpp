#include "hid_application_loop.h"

#include "application_loop.h"
#include "hid/hid.h"
#include "util/zd_util.h"

namespace kestro::test {

int startHidOnApplicationLoop() {
    // The application thread lives as long as the process, as a program's main thread does.
    static ApplicationLoop* const application = new ApplicationLoop;
    static const int result = application->call([] {
        zd_Util_InitTimeClockResolution();
        return hid_preinit();
    });
    return result;
}

}  // namespace kestro::test
