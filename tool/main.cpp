// mendor, the update tool. It is started by its starter with the single argument
// "ManualProtection" and ends silently with any other command line.
#include <QApplication>
#include <cstring>

#include "core/program_log_format.h"
#include "device_identity_api.h"
#include "hid/hid.h"
#include "mendor_log_categories.h"
#include "ui/main_window.h"

namespace {

constexpr char kStartArgument[] = "ManualProtection";

}  // namespace

int main(int argc, char* argv[]) {
    installProgramLogFormat();
    if (argc != 2 || std::strcmp(argv[1], kStartArgument) != 0) {
        return 0;
    }
    if (!CDeviceIdentityApi::getInstance()->isLoaded()) {
        qCDebug(mendorMainLog, "load library failed\n");
        return 0;
    }
    // The HID write lock exists before any thread of the tool writes to a device.
    hid_preinit();
    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    return application.exec();
}
