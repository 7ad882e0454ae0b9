// The macOS build installs no driver: the page's action button only closes the window.
#include "ui/no_driver_widget.h"

void CKestroNoDriverWidget::_installKestroZiveDriver() {}

void CKestroNoDriverWidget::_downloadKestroZiveDriver() {}
