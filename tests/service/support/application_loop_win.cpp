/*
 * Runs the task directly on the caller's thread, so `thread_` stays empty.
 */
#include "application_loop.h"

namespace kestro::test {

struct ApplicationLoop::Thread {};

ApplicationLoop::ApplicationLoop() = default;

ApplicationLoop::~ApplicationLoop() = default;

int32_t ApplicationLoop::call(const std::function<int32_t()>& task) {
    return task();
}

}  // namespace kestro::test
