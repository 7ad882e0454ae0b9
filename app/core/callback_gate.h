// Where a callback of the service library waits until the handler that receives it exists. The
// library calls back on its own threads from the moment it starts, which is before any window
// has created the handlers; those calls block here and all resume once the handler is there.
#pragma once

#include <condition_variable>
#include <mutex>

class CallbackGate {
  public:
    // Blocks until open() has been called; returns at once afterwards.
    void waitUntilOpen();
    // Opens the gate for good and wakes every waiting caller.
    void open();

  private:
    std::mutex m_mutex;  // guards m_open only; never held while an event is delivered
    std::condition_variable m_opened;
    bool m_open = false;
};
