// Multimedia system calls; the suite uses only the timer resolution calls.
#pragma once

#include "timeapi.h"
