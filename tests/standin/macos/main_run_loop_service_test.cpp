// The main run loop served by the Qt application's event loop, as a Mac's application event
// loop serves it: sources of the default mode signalled from any thread are performed on the
// main thread while Qt runs, those of other modes are not.
#include <CoreFoundation/CoreFoundation.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Long enough never to end a passing test; it only bounds a failing one.
constexpr int kEventTimeoutMs = 10000;

// A version-0 source on the main loop that records where it was performed and ends the event
// loop it is given.
class MainLoopSource {
  public:
    explicit MainLoopSource(CFRunLoopMode mode) : mode_(mode) {
        CFRunLoopSourceContext context{};
        context.info = this;
        context.perform = [](void* info) {
            auto* self = static_cast<MainLoopSource*>(info);
            ++self->performs;
            self->performedOn = std::this_thread::get_id();
            if (self->quitOnPerform != nullptr) {
                self->quitOnPerform->quit();
            }
        };
        source_ = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
        CFRunLoopAddSource(CFRunLoopGetMain(), source_, mode_);
    }
    ~MainLoopSource() {
        CFRunLoopSourceInvalidate(source_);
        CFRelease(source_);
    }

    void signal() { CFRunLoopSourceSignal(source_); }

    int performs = 0;
    std::thread::id performedOn;
    QEventLoop* quitOnPerform = nullptr;

  private:
    CFRunLoopMode mode_;
    CFRunLoopSourceRef source_ = nullptr;
};

class MainRunLoopServiceTest : public ::testing::Test {
  protected:
    // Runs Qt's event loop until `source` has been performed `times` times (bounded).
    void runUntilPerformed(MainLoopSource& source, int times) {
        QEventLoop loop;
        source.quitOnPerform = &loop;
        QTimer::singleShot(kEventTimeoutMs, &loop, &QEventLoop::quit);
        if (source.performs < times) {
            loop.exec();
        }
        source.quitOnPerform = nullptr;
    }

    int argc_ = 1;
    char name_[16] = "run-loop-test";
    char* argv_[2] = {name_, nullptr};
};

TEST_F(MainRunLoopServiceTest, SourceSignalledFromAnotherThreadIsPerformedOnTheMainThread) {
    QCoreApplication application(argc_, argv_);
    MainLoopSource removal(kCFRunLoopDefaultMode);
    MainLoopSource otherMode(CFSTR("kestro.test.mode"));
    std::thread([&] {
        otherMode.signal();
        removal.signal();
        CFRunLoopWakeUp(CFRunLoopGetMain());
    }).join();
    runUntilPerformed(removal, 1);
    EXPECT_EQ(removal.performs, 1);
    EXPECT_EQ(removal.performedOn, std::this_thread::get_id());
    // The application's event loop serves the default mode only.
    EXPECT_EQ(otherMode.performs, 0);

    // Served again on the next wake-up.
    removal.signal();
    CFRunLoopWakeUp(CFRunLoopGetMain());
    runUntilPerformed(removal, 2);
    EXPECT_EQ(removal.performs, 2);
}

TEST_F(MainRunLoopServiceTest, WakeUpBeforeTheApplicationIsServedOnceItRuns) {
    MainLoopSource arrival(kCFRunLoopDefaultMode);
    arrival.signal();
    CFRunLoopWakeUp(CFRunLoopGetMain());
    QCoreApplication application(argc_, argv_);
    runUntilPerformed(arrival, 1);
    EXPECT_EQ(arrival.performs, 1);
}

}  // namespace
