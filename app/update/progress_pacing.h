// The spacing of the updater's progress signals: one when more than kProgressSpacingMs have
// passed since the last, on a clock that a download restarts, and one for the last piece. The
// extraction that follows a download keeps the download's clock. Also remembers whether any
// progress came since the service download's watchdog last looked.
//
// A service download's progress is judged on the worker thread as the blocks arrive, while the
// updater's thread and a cancel clear the seen flag, so every field is atomic.
#pragma once

#include <QtGlobal>
#include <atomic>

class ProgressPacing {
  public:
    // Starts the clock again; the next progress is due once the spacing has passed.
    void restart();
    // True (and remembered as the last) when a progress signal is due now or because it is the
    // last; marks progress as seen either way.
    bool due(bool isLast);

    bool seen() const { return m_nProgressSeen.load() == 1; }
    void clearSeen() { m_nProgressSeen.store(0); }

  private:
    // Milliseconds since the clock was last restarted.
    qint64 elapsedMs() const;

    std::atomic<qint64> m_downloadStartMs{0};
    std::atomic<qint64> m_nLastProgressTime{0};
    std::atomic<int> m_nProgressSeen{0};
};
