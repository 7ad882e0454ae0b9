#include "update/worker_wait.h"

void WorkerWait::wait() {
    while (!m_woken.exchange(false)) {
        m_loop.exec();
    }
}

void WorkerWait::wake() {
    m_woken.store(true);
    // Ends the loop on the worker thread; a loop that is not running sees the flag instead.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_loop.isRunning()) {
                m_loop.quit();
            }
        },
        Qt::QueuedConnection);
}
