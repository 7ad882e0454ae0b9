/*
 * Decides whether a progress signal goes out by comparing the milliseconds since the last restart
 * with those at the last signal.
 */
#include "update/progress_pacing.h"

#include "core/program_time.h"
#include "update/update_timing.h"

void ProgressPacing::restart() {
    m_nLastProgressTime.store(0);
    m_downloadStartMs.store(programClockMs());
}

bool ProgressPacing::due(bool isLast) {
    // Set before the spacing test, so a held-back signal still counts as progress.
    m_nProgressSeen.store(1);
    const qint64 now = elapsedMs();
    if (now - m_nLastProgressTime.load() > update_timing::kProgressSpacingMs || isLast) {
        m_nLastProgressTime.store(now);
        return true;
    }
    return false;
}

qint64 ProgressPacing::elapsedMs() const {
    return programClockMs() - m_downloadStartMs.load();
}
