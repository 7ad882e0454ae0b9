// The updater worker's wait for something another thread (or a reply, or a timer) tells it:
// runs the worker thread's event loop, so network replies progress meanwhile, until wake().
// A wake that comes before the wait is kept, so none is lost.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <atomic>

class WorkerWait : public QObject {
  public:
    // Created on the worker thread.
    WorkerWait() = default;

    // Worker thread only.
    void wait();
    // Any thread.
    void wake();
    // Forgets wakes meant for earlier waits (worker thread).
    void reset() { m_woken.store(false); }

  private:
    QEventLoop m_loop;
    std::atomic<bool> m_woken{false};
};
