/*
 * Turns codes arriving on the service library's threads into Qt signals, and runs LED requests on
 * a worker thread. A callback waits at the gate, then sends an event to the handler; event()
 * re-emits its code, and slot_KestroKeyEvent sorts it into a specific signal. LED types take a
 * separate path: setLedControlType queues them, and run() takes them out in order and applies each
 * with the mutex released.
 */
#include "core/kestro_handler.h"

#include <QCoreApplication>
#include <QDebug>

#include "core/callback_gate.h"
#include "core/kestro_lib_api.h"
#include "core/tarpex_log_categories.h"

namespace {

// Never destroyed: library threads may wait here until the process is gone, whichever way it
// ends.
CallbackGate& buttonGate() {
    static CallbackGate* const gate = new CallbackGate();
    return *gate;
}

// Written once on the GUI thread before the gate opens; read by callbacks after it opened.
CKestroHandler* instance = nullptr;

constexpr uint32_t kAllLeds = 255;
constexpr uint32_t kConnectLed = 16;
constexpr uint32_t kFlashPeriodMs = 500;

}  // namespace

extern "C" void CKestroHandler_getKestroButtonCB(uint32_t keyCode) {
    qCDebug(tarpexCoreLog, "CKestroHandler_getKestroButtonCB - keyCode = %d", keyCode);
    buttonGate().waitUntilOpen();
    CKestroKeyEvent event(static_cast<int>(keyCode));
    // sendEvent delivers synchronously on the calling library thread, so an event on the stack is
    // enough; postEvent would need one on the heap.
    QCoreApplication::sendEvent(instance, &event);
}

CKestroKeyEvent::~CKestroKeyEvent() = default;

CKestroHandler* CKestroHandler::getInstance() {
    if (instance == nullptr) {
        instance = new CKestroHandler();
        buttonGate().open();
    }
    return instance;
}

CKestroHandler::CKestroHandler() : m_libApi(CKestroLibApi::getInstance()) {
    qCDebug(tarpexCoreLog, "CKestroHandler::CKestroHandler() >>>>>>>>>");
    start();
    // The default connection type compares the emitting thread with this object's thread at each
    // emission, so a code emitted on a library thread is queued to the thread that created the
    // handler.
    connect(this, &CKestroHandler::sigKestroKeyEvent, this, &CKestroHandler::slot_KestroKeyEvent);
    qCDebug(tarpexCoreLog, "CKestroHandler::CKestroHandler() <<<<<<<<");
}

bool CKestroHandler::event(QEvent* e) {
    if (e->type() == CKestroKeyEvent::kType) {
        emit sigKestroKeyEvent(static_cast<CKestroKeyEvent*>(e)->key());
        return true;
    }
    return QThread::event(e);
}

void CKestroHandler::slot_KestroKeyEvent(int key) {
    qCDebug(tarpexCoreLog, "slot_KestroKeyEvent key = %d", key);
    switch (key) {
        case kPlugInCode:
            emit sigKestroPlugIn();
            break;
        case kPlugOutCode:
            emit sigKestroPlugOut();
            break;
        case kUnlockChordCode:
            emit sigKestroZiveUnlockBtn();
            break;
        case kKeypadFailedCode:
            emit sigKestroZiveFailed();
            break;
        default:
            // Codes without a meaning of their own pass through unchanged: 0x22 arrives as
            // sigKestroKey(34).
            emit sigKestroKey(key);
            break;
    }
}

void CKestroHandler::setLedControlType(char type) {
    QMutexLocker lock(&m_ledQueueMutex);
    const bool wasEmpty = m_ledQueue.empty();
    m_ledQueue.push_back(static_cast<signed char>(type));
    // The worker sleeps only on an empty queue, so only the push that ends the emptiness has to
    // wake it.
    if (wasEmpty) {
        m_ledControl_WaitCond.wakeAll();
    }
}

void CKestroHandler::run() {
    qCDebug(tarpexCoreLog, "==== %s : %d >>>>>>>>", __func__, __LINE__);
    for (;;) {
        m_ledQueueMutex.lock();
        if (m_ledQueue.empty()) {
            qCDebug(tarpexCoreLog, "==== %s : %d m_ledControl_WaitCond.wait >>>>", __func__,
                    __LINE__);
            m_ledControl_WaitCond.wait(&m_ledQueueMutex);
            qCDebug(tarpexCoreLog, "==== %s : %d m_ledControl_WaitCond.wait <<<<", __func__,
                    __LINE__);
            // A wait may end without a push, so the queue is tested again before front(), which is
            // undefined on an empty deque.
            if (m_ledQueue.empty()) {
                m_ledQueueMutex.unlock();
                continue;
            }
        }
        const signed char type = m_ledQueue.front();
        m_ledQueue.pop_front();
        m_ledQueueMutex.unlock();
        _applyLedControlType(type);
    }
}

void CKestroHandler::_applyLedControlType(signed char type) {
    qCDebug(tarpexCoreLog, "==== %s : %d, ledControlType = %d", __func__, __LINE__, type);
    switch (type) {
        case 0:
        case kPlugInCode:
            m_libApi->kestro_SetLedOff(kAllLeds);
            break;
        case 1:
        case 3:
            // Everything goes off first, so that LEDs lit by an earlier type do not stay on beside
            // the connect LED.
            m_libApi->kestro_SetLedOff(kAllLeds);
            m_libApi->kestro_SetLedOn(kConnectLed, 0);
            break;
        case 2:
            m_libApi->kestro_SetLedOff(kAllLeds);
            m_libApi->kestro_SetLedFlash(0, 0, kFlashPeriodMs);
            break;
        default:
            qCDebug(tarpexCoreLog, "kestro led control type failed, ledControlType = %d", type);
            break;
    }
}
