// The button-event bridge: the service library reports keypad buttons and plug events by calling
// CKestroHandler_getKestroButtonCB on its own threads; this class turns each call into a signal
// on the GUI thread, where the windows react to it. It also owns an LED-command worker thread
// with a small queue.
//
// Until a window creates the singleton, every button callback blocks its library thread; all of
// them resume, in order per thread, once it exists. The singleton and its worker live until the
// process ends.
#pragma once

#include <QEvent>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <cstdint>
#include <deque>

class CKestroLibApi;

// The first callback of the library: button and plug codes.
extern "C" void CKestroHandler_getKestroButtonCB(uint32_t keyCode);

class CKestroKeyEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 100);

    explicit CKestroKeyEvent(int key) : QEvent(kType), m_key(key) {}
    ~CKestroKeyEvent() override;

    int key() const { return m_key; }

  private:
    int m_key;
};

class CKestroHandler : public QThread {
    Q_OBJECT

  public:
    // Codes that are told apart from ordinary keys.
    static constexpr int kPlugInCode = 0x20;
    static constexpr int kPlugOutCode = 0x21;
    static constexpr int kUnlockChordCode = 0x31;
    static constexpr int kKeypadFailedCode = 0x41;

    // Creates the singleton on the first call (on the GUI thread) and lets waiting callbacks on.
    static CKestroHandler* getInstance();

    // Queues one LED control type for the worker: 0 and 0x20 all off; 1 and 3 off then LED 16
    // on; 2 off then flashing.
    void setLedControlType(char type);

  signals:
    // Emitted on the callback's thread; carried to the GUI thread by a queued connection.
    void sigKestroKeyEvent(int key);
    void sigKestroPlugIn();
    void sigKestroPlugOut();
    void sigKestroZiveUnlockBtn();
    void sigKestroZiveFailed();
    void sigKestroKey(int key);

  public slots:
    void slot_KestroKeyEvent(int key);

  protected:
    bool event(QEvent* e) override;
    void run() override;

  private:
    CKestroHandler();
    void _applyLedControlType(signed char type);

    CKestroLibApi* m_libApi;
    QMutex m_ledQueueMutex;  // guards m_ledQueue; never held while the library is called
    QWaitCondition m_ledControl_WaitCond;
    std::deque<signed char> m_ledQueue;
};
