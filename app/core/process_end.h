// How the program ends. The service library's threads run until the process is gone and may be
// waiting inside a callback of the program. The process therefore ends without running the
// destructors of static objects, which those threads may still use (in the library, its platform
// layer and the framework); buffered output is written out first.
#pragma once

[[noreturn]] void endProcess(int exitCode);
