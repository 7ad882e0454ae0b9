#include <windows.h>

#include <QString>
#include <cwchar>

#include "core/kestro_lib_platform.h"
#include "platform/win/module_folder_win.h"
#include "platform/win/wide_text.h"

// As the framework names an application's folder: "/" separators, no separator at the end
// except after a drive ("E:/").
QString programFolderPath() {
    const ModuleFolder folder = getModuleDirectory();
    if (folder == nullptr) {
        return QString();
    }
    QString path = fromWideUnits(folder.get(), std::wcslen(folder.get()))
                       .replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1String(":/"))) {
        path.chop(1);
    }
    return path;
}

// Nothing is remembered: each call sets the state the window asks for.
void applyPowerState(bool on, PowerAssertion&) {
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                               : ES_CONTINUOUS);
}
