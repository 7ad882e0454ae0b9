// The clock of the program's own timers and waits. On Windows and macOS it is the system's; built
// against the stand-ins it is the simulated machine's, so a machine with a time factor lets a
// test live through the program's seconds-long polls in a fraction of the time.
#pragma once

#include <QtGlobal>

// Milliseconds on the program's clock since a fixed point; monotonic.
qint64 programClockMs();

// The timer interval, in host milliseconds, that lasts `programMs` on the program's clock.
int hostTimerMs(int programMs);

// A stopwatch on the program's clock.
class ProgramStopwatch {
  public:
    void restart() { m_start = programClockMs(); }
    qint64 elapsedMs() const { return programClockMs() - m_start; }

  private:
    qint64 m_start = programClockMs();
};
