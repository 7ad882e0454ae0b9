/*
 * Flushes the stdio streams first, because _Exit may leave them unwritten.
 */
#include "core/process_end.h"

#include <cstdio>
#include <cstdlib>

void endProcess(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
