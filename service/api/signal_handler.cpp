/*
 * Handles signals with one table used twice: _sig_init walks it to install the handler, and
 * _sig_handler walks it again to find the line to print. The flavour's functions install the extra
 * signals and decide whether the process goes on. Whatever they do not claim ends in
 * zd_Signal_Shutdown, which does not return.
 */
#include "api/signal_handler.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "hid/hid.h"

namespace {

struct FatalSignal {
    int number;
    // A string_view carries its length, so the handler need not measure the text.
    std::string_view receivedLine;
    const char* cannotCatchLine;
};

// In the order of installation.
constexpr FatalSignal kFatalSignals[] = {
    {SIGABRT, "ZRAService signal received SIGABRT\n", "_sig_init : can't catch SIGABRT"},
    {SIGFPE, "ZRAService signal received SIGFPE\n", "_sig_init : can't catch SIGFPE"},
    {SIGILL, "ZRAService signal received SIGILL\n", "_sig_init : can't catch SIGILL"},
    {SIGINT, "ZRAService signal received SIGINT\n", "_sig_init : can't catch SIGINT"},
    {SIGSEGV, "ZRAService signal received SIGSEGV\n", "_sig_init : can't catch SIGSEGV"},
    {SIGTERM, "ZRAService signal received SIGTERM\n", "\ncan't catch SIGTERM"},
};

}  // namespace

void zd_Signal_Write(std::string_view text) {
    // Nothing is left to do when the standard error is gone.
    [[maybe_unused]] const auto written = write(STDERR_FILENO, text.data(), text.size());
}

void zd_Signal_Shutdown(void) {
    hid_waitDestroy();
    // _Exit runs no atexit handlers or static destructors; a POSIX parent sees -1 as status 255.
    _Exit(-1);
}

extern "C" {

void _sig_handler(int sig) {
    if (zd_Signal_Continue(sig)) {
        return;
    }
    for (const FatalSignal& fatal : kFatalSignals) {
        if (fatal.number == sig) {
            zd_Signal_Write(fatal.receivedLine);
            break;
        }
    }
    zd_Signal_Shutdown();
}

}  // extern "C"

extern "C" void _sig_init(void) {
    zd_Signal_InstallPlatformSignals();
    for (const FatalSignal& fatal : kFatalSignals) {
        if (!zd_Signal_Install(fatal.number)) {
            puts(fatal.cannotCatchLine);
        }
    }
}
