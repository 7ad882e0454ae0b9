// Windows: the C runtime's signal(). The runtime knows neither SIGPIPE nor SIGBUS, so every
// signal that the library catches is fatal.
#include <signal.h>

#include "api/signal_handler.h"

void zd_Signal_InstallPlatformSignals(void) {}

bool zd_Signal_Install(int sig) {
    return signal(sig, _sig_handler) != SIG_ERR;
}

bool zd_Signal_Continue(int) {
    return false;
}
