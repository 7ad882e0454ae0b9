/*
 * Collects the text passed to OutputDebugStringA in one process-wide string until takeDebugOutput
 * fetches it. Calls are joined without separators, and one mutex guards both sides.
 */
#include "kestro_win32/debug_output.h"

#include <mutex>
#include <string>
#include <utility>

#include "kestro_win32/debug_output_sink.h"

namespace kestro::win32 {

namespace {

struct DebugOutput {
    std::mutex mutex;
    std::string captured;
};

DebugOutput& debugOutput() {
    static DebugOutput* instance = new DebugOutput;  // outlives every static destructor
    return *instance;
}

}  // namespace

std::string takeDebugOutput() {
    DebugOutput& output = debugOutput();
    std::lock_guard lock(output.mutex);
    // Reading and emptying happen under one lock, so text added by another thread meanwhile is
    // neither lost nor returned twice.
    return std::exchange(output.captured, std::string());
}

}  // namespace kestro::win32

extern "C" void OutputDebugStringA(LPCSTR lpOutputString) {
    if (lpOutputString == nullptr) {
        return;
    }
    kestro::win32::DebugOutput& output = kestro::win32::debugOutput();
    std::lock_guard lock(output.mutex);
    output.captured += lpOutputString;
}
