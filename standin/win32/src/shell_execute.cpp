/*
 * Records shell open requests instead of launching anything: operation, tab and file are appended
 * as a line to opened.txt in the machine's folder. Without a folder nothing is written, yet the
 * call still succeeds.
 */
#include <windows.h>

#include <shellapi.h>

#include <fstream>
#include <mutex>

#include "kestro/machine/current_machine.h"
#include "utf16.h"

namespace {

// Keeps lines of concurrent calls from mixing.
std::mutex openedMutex;

}  // namespace

extern "C" HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR,
                                          LPCWSTR, INT) {
    if (lpFile == nullptr) {
        return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(SE_ERR_FNF));
    }
    const auto machine = kestro::machine::currentMachine();
    if (machine->hasFolder()) {
        std::lock_guard lock(openedMutex);
        std::ofstream(machine->root() / "opened.txt", std::ios::app)
            << (lpOperation != nullptr ? kestro::win32::fromUtf16Units(lpOperation) : "") << '\t'
            << kestro::win32::fromUtf16Units(lpFile) << '\n';
    }
    // ShellExecute signals success by a value above 32.
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(33));
}
