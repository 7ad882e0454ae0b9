// The dongle's timer thread: runs tasks after a delay of machine time, in the order of their due
// times (tasks due at the same time in the order they were given). Tasks run without any lock of
// the scheduler held, so a task may schedule further tasks or cancel the pending ones.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "kestro/dongle/wifi_firmware.h"

namespace kestro::dongle {

class Scheduler {
  public:
    // `timeFactor`: host time per unit of machine time.
    explicit Scheduler(double timeFactor);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void after(MachineDuration delay, std::function<void()> task);
    // Drops every task that has not started.
    void cancelAll();
    // Drops the pending tasks, waits for a running one and ends the thread; later tasks are
    // ignored.
    void stop();

  private:
    void run();

    const double timeFactor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kestro::dongle
