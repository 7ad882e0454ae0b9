// The button-event bridge: codes that the library reports before any window has created the
// handler wait on their library threads and then arrive, in order, as signals on the GUI thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "core/kestro_handler.h"
#include "qt_test_application.h"
#include "wifi_handler_fixture.h"

namespace kestro::test {
namespace {

// `key` stays -1 for signals that carry no key, which later tells them apart from key signals.
struct Received {
    QString signal;
    int key = -1;
    bool onGuiThread = false;
};

// Two threads report five codes while this thread creates the handler and connects to it. The test
// then requires that every callback returned, that every signal ran on the GUI thread, and that
// each thread's own codes kept their order.
TEST(ButtonBridgeTest, EarlyCodesWaitForTheHandlerAndArriveInOrderOnTheGuiThread) {
    ensureQtApplication();
    std::atomic<int> returned{0};
    // Two library threads report before the handler exists.
    std::thread keypad([&] {
        CKestroHandler_getKestroButtonCB(CKestroHandler::kPlugInCode);
        CKestroHandler_getKestroButtonCB(0x10);
        CKestroHandler_getKestroButtonCB(CKestroHandler::kPlugOutCode);
        ++returned;
    });
    std::thread chord([&] {
        CKestroHandler_getKestroButtonCB(CKestroHandler::kUnlockChordCode);
        CKestroHandler_getKestroButtonCB(CKestroHandler::kKeypadFailedCode);
        ++returned;
    });

    CKestroHandler* const handler = CKestroHandler::getInstance();
    std::vector<Received> received;
    const auto record = [&](const char* signal, int key = -1) {
        received.push_back({QString::fromLatin1(signal), key,
                            QThread::currentThread() == QCoreApplication::instance()->thread()});
    };
    // These connections have no context object, so each lambda runs on the thread that emits the
    // signal. That makes the thread check in `record` meaningful, and with emission on the GUI
    // thread `received` needs no lock.
    QObject::connect(handler, &CKestroHandler::sigKestroPlugIn, [&] { record("plugIn"); });
    QObject::connect(handler, &CKestroHandler::sigKestroPlugOut, [&] { record("plugOut"); });
    QObject::connect(handler, &CKestroHandler::sigKestroZiveUnlockBtn, [&] { record("unlock"); });
    QObject::connect(handler, &CKestroHandler::sigKestroZiveFailed, [&] { record("failed"); });
    QObject::connect(handler, &CKestroHandler::sigKestroKey, [&](int key) { record("key", key); });

    // Both conditions are needed: `returned` shows that the callbacks came back, and the size that
    // all 3 + 2 signals arrived. Events are processed meanwhile, and the joins follow once both
    // threads have passed their last callback.
    ASSERT_TRUE(waitWithEvents([&] { return returned == 2 && received.size() == 5; }));
    keypad.join();
    chord.join();

    std::vector<QString> keypadOrder;
    std::vector<QString> chordOrder;
    for (const Received& item : received) {
        EXPECT_TRUE(item.onGuiThread) << item.signal.toStdString();
        // The two threads may interleave in any way, so the signals are split by origin and each
        // sequence is compared alone.
        if (item.signal == "unlock" || item.signal == "failed") {
            chordOrder.push_back(item.signal);
        } else {
            // A key is appended in decimal, so code 0x10 reads "key16", while "plugIn" with key -1
            // gets no suffix.
            keypadOrder.push_back(item.signal + (item.key >= 0 ? QString::number(item.key) : ""));
        }
    }
    EXPECT_EQ(keypadOrder, (std::vector<QString>{"plugIn", "key16", "plugOut"}));
    EXPECT_EQ(chordOrder, (std::vector<QString>{"unlock", "failed"}));
}

// A callback after the handler exists passes straight through.
TEST(ButtonBridgeTest, ACodeAfterTheHandlerExistsIsDeliveredAtOnce) {
    ensureQtApplication();
    CKestroHandler* const handler = CKestroHandler::getInstance();
    std::vector<int> keys;
    QObject::connect(handler, &CKestroHandler::sigKestroKey, [&](int key) { keys.push_back(key); });
    std::thread library([] { CKestroHandler_getKestroButtonCB(0x51); });
    // The GUI thread is blocked in this join, so the callback has to return without waiting for
    // events to be handled; the signal may arrive afterwards, during the wait below.
    library.join();
    ASSERT_TRUE(waitWithEvents([&] { return !keys.empty(); }));
    EXPECT_EQ(keys, std::vector<int>{0x51});
}

}  // namespace
}  // namespace kestro::test
