// A bounded wait for Qt signals, with this thread's events running.
#pragma once

#include <QSignalSpy>

namespace kestro::test {

// Waits until the spy has seen `count` signals in all; false when `timeoutMs` passed first.
bool waitForSignals(QSignalSpy& spy, int count = 1, int timeoutMs = 60000);

}  // namespace kestro::test
