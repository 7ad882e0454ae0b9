#include "kestro_win32/process_access.h"

#include "handle_table.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro_win32/errors.h"
#include "process_objects.h"

extern "C" HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
    const auto machine = kestro::machine::currentMachine();
    if (processId == 0 || !kestro::machine::ProcessTable(*machine).find(processId)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Not this process's child: its exit code is known only when it ends through this handle.
    return kestro::win32::registerObject(
        std::make_shared<kestro::win32::ProcessObject>(processId, std::nullopt));
}
