/*
 * Waiting tests the flag under the mutex, so opening before waiting loses no wakeup.
 */
#include "core/callback_gate.h"

void CallbackGate::waitUntilOpen() {
    std::unique_lock lock(m_mutex);
    m_opened.wait(lock, [this] { return m_open; });
}

void CallbackGate::open() {
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_opened.notify_all();
}
