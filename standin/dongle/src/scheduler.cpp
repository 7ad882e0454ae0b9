/*
 * Runs delayed callbacks one at a time on a thread of its own. after() files each task under its
 * due time on the steady clock, and run() sleeps until the earliest one is due. mutex_ guards the
 * tasks and the stop flag, and changed_ wakes the thread when either needs a new look.
 */
#include "scheduler.h"

namespace kestro::dongle {

Scheduler::Scheduler(double timeFactor) : timeFactor_(timeFactor), thread_([this] { run(); }) {}

Scheduler::~Scheduler() {
    stop();
}

void Scheduler::after(MachineDuration delay, std::function<void()> task) {
    const auto hostDelay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::nano>(delay) * timeFactor_);
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return;
    }
    tasks_.emplace(std::chrono::steady_clock::now() + hostDelay, std::move(task));
    changed_.notify_all();
}

void Scheduler::cancelAll() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

void Scheduler::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
        changed_.notify_all();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void Scheduler::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto due = tasks_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            // An earlier task or a stop may arrive during this wait, so the loop starts over and
            // looks at the first entry again.
            changed_.wait_until(lock, due);
            continue;
        }
        std::function<void()> task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace kestro::dongle
