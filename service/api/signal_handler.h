// The signal handling that init installs. A fatal signal (SIGINT, SIGILL, SIGFPE, SIGSEGV,
// SIGTERM, SIGABRT) writes "ZRAService signal received SIG<NAME>\n" to the standard error,
// throws the HID shutdown switch, so that no thread is left blocked in a device write, and ends
// the process with exit code -1. On macOS, SIGPIPE, and a SIGBUS that another process or raise()
// sent, write their line and the process goes on; a SIGBUS raised by a faulting memory access is
// fatal, since returning from it would only repeat the access.
//
// The handler calls only async-signal-safe functions: write(2), the shutdown switch (one
// lock-free atomic store), the installation of a handler and _Exit. It therefore throws the
// switch itself instead of going through zd_Kestro_Wifi_WaitDestroy, whose log lines take the
// log's mutex: a signal that interrupted a thread inside the log would hang there.
#pragma once

#include <string_view>

extern "C" {

// Installs the handler for the flavour's signals, macOS's SIGPIPE and SIGBUS first, then SIGABRT,
// SIGFPE, SIGILL, SIGINT, SIGSEGV and SIGTERM; a signal that cannot be caught prints its line to
// the standard output and the others are installed all the same.
void _sig_init(void);
// What the process does on `sig` (any other number: the shutdown without a line).
void _sig_handler(int sig);
}

// Shared by the flavours' bodies; async-signal-safe.
void zd_Signal_Write(std::string_view text);
[[noreturn]] void zd_Signal_Shutdown(void);

// The flavour's body (signal_handler_win.cpp, signal_handler_mac.cpp).
// Installs the signals only this flavour has, before the fatal ones.
void zd_Signal_InstallPlatformSignals(void);
// Installs the flavour's handler for one signal; false when the system refuses.
bool zd_Signal_Install(int sig);
// Handles a signal after which the process goes on (true), or leaves it to the fatal path.
bool zd_Signal_Continue(int sig);
