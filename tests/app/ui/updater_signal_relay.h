// The updater's results, passed on to the test's thread. The window's updater is a process-wide
// object whose worker thread emits them and outlives every test; a spy connected to it directly
// is called on that thread, so a result emitted while the fixture destroys the spy would reach a
// half-destroyed object. Queued through this relay, the results reach the spies only while the
// test runs the event loop, on its own thread, and nothing reaches them once the relay is gone.
// The window connects to the updater after the relay does, so the spies count each result
// before the window sees it.
#pragma once

#include <QObject>
#include <QString>

class CZRAUpdateHandler;

namespace kestro::test {

class UpdaterSignalRelay : public QObject {
    Q_OBJECT

  public:
    explicit UpdaterSignalRelay(CZRAUpdateHandler& updater);

  signals:
    void checkResult(int result);
    void downloadResult(bool result, uint state, QString newVersion);
    void installResult(bool result);
};

}  // namespace kestro::test
