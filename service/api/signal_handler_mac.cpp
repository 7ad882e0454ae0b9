// macOS: SIGPIPE (a write to a closed socket or pipe) and a SIGBUS sent by another process are
// reported and the process goes on. The handler is installed with sigaction, with the same
// restart behaviour as signal(), because only the signal's information tells a SIGBUS that a
// memory access raised (an access to a mapped file that shrank, say) from one that was sent:
// after the first, returning would repeat the access and the same signal forever.
#include <signal.h>
#include <stdio.h>

#include "api/signal_handler.h"

namespace {

struct ContinuingSignal {
    int number;
    std::string_view receivedLine;
    std::string_view reinstallFailedLine;  // written by the handler
    const char* cannotCatchLine;           // printed by _sig_init
};

constexpr std::string_view kBusReceivedLine = "ZRAService signal received SIGBUS\n";

constexpr ContinuingSignal kContinuingSignals[] = {
    {SIGPIPE, "ZRAService signal received SIGPIPE\n", "_sig_init : can't catch SIGPIPE\n",
     "_sig_init : can't catch SIGPIPE"},
    {SIGBUS, kBusReceivedLine, "_sig_init : can't catch SIGBUS\n",
     "_sig_init : can't catch SIGBUS"},
};

bool isAccessFault(int sig, const siginfo_t* info) {
    return sig == SIGBUS && info != nullptr &&
           (info->si_code == BUS_ADRALN || info->si_code == BUS_ADRERR ||
            info->si_code == BUS_OBJERR);
}

void handleSignal(int sig, siginfo_t* info, void*) {
    if (isAccessFault(sig, info)) {
        zd_Signal_Write(kBusReceivedLine);
        zd_Signal_Shutdown();
    }
    _sig_handler(sig);
}

}  // namespace

void zd_Signal_InstallPlatformSignals(void) {
    for (const ContinuingSignal& continuing : kContinuingSignals) {
        if (!zd_Signal_Install(continuing.number)) {
            puts(continuing.cannotCatchLine);
        }
    }
}

bool zd_Signal_Install(int sig) {
    struct sigaction action {};
    action.sa_sigaction = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    return sigaction(sig, &action, nullptr) == 0;
}

bool zd_Signal_Continue(int sig) {
    for (const ContinuingSignal& continuing : kContinuingSignals) {
        if (continuing.number == sig) {
            zd_Signal_Write(continuing.receivedLine);
            if (!zd_Signal_Install(sig)) {
                zd_Signal_Write(continuing.reinstallFailedLine);
            }
            return true;
        }
    }
    return false;
}
