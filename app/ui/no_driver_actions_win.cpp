// The missing-driver page's actions on Windows: the setup program from the dongle's drive, or
// the driver download page (the staging one in test mode).
#include "core/zra_setting.h"
#include "platform/win/kestro_driver_actions.h"
#include "ui/no_driver_widget.h"

void CKestroNoDriverWidget::_installKestroZiveDriver() {
    installKestroZiveDriver(m_driverSetupPath);
}

void CKestroNoDriverWidget::_downloadKestroZiveDriver() {
    downloadKestroZiveDriver(CZRASetting::getInstance()->getIsTestMode());
}
