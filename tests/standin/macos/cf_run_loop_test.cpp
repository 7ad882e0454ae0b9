// Run loops as macOS runs them: time limits, stops from other threads, version-0 sources
// performed on the loop that holds them, and the time factor of the simulated machine.
#include <CoreFoundation/CoreFoundation.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "kestro_macos/run_loop_descriptor.h"
#include "kestro_test/temporary_machine.h"

namespace {

// Host time, and an upper bound: a wait that succeeds ends as soon as its event happens.
constexpr auto kEventTimeout = std::chrono::seconds(10);

// A version-0 source that counts its performs and may run an extra action on the loop.
class CountingSource {
  public:
    CountingSource() {
        CFRunLoopSourceContext context{};
        // The source keeps this raw address, so the object must stay where it is and outlive the
        // last perform. The callback is a C function pointer and finds the object through info.
        context.info = this;
        context.perform = [](void* info) {
            auto* self = static_cast<CountingSource*>(info);
            // The count and the thread are recorded before onPerform runs, so a test that waits
            // for a promise fulfilled there can read them afterwards.
            ++self->performs;
            self->performedOn = std::this_thread::get_id();
            if (self->onPerform) {
                self->onPerform();
            }
        };
        source = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
    }
    ~CountingSource() {
        // A loop holds its own reference to an added source, so releasing alone would leave it
        // there with a dangling info pointer. Invalidating takes it out of its loops first.
        CFRunLoopSourceInvalidate(source);
        CFRelease(source);
    }

    CFRunLoopSourceRef source = nullptr;
    int performs = 0;
    std::thread::id performedOn;
    std::function<void()> onPerform;
};

// A mode of its own, so a run in it sees no sources but those the tests add.
CFStringRef testMode() {
    return CFSTR("kestro.test.mode");
}

TEST(CFRunLoopTest, ModeWithoutSourcesFinishesAtOnce) {
    // The limit of 1000 seconds is not waited for: a mode without sources has nothing to wait on.
    EXPECT_EQ(CFRunLoopRunInMode(testMode(), 1000, false), kCFRunLoopRunFinished);
}

TEST(CFRunLoopTest, QuietSourceRunsUntilTheTimeLimit) {
    CountingSource quiet;
    CFRunLoopAddSource(CFRunLoopGetCurrent(), quiet.source, testMode());
    EXPECT_EQ(CFRunLoopRunInMode(testMode(), 0.05, false), kCFRunLoopRunTimedOut);
    EXPECT_EQ(quiet.performs, 0);
}

struct SignalledRunCase {
    const char* name;
    bool returnAfterSourceHandled;
    CFRunLoopRunResult expected;
};

class SignalledRunTest : public ::testing::TestWithParam<SignalledRunCase> {};

// The signal is kept until the run starts. Both cases perform the source once; they differ in
// whether the run returns after that or goes on to its 0.05 second limit.
TEST_P(SignalledRunTest, SourceSignalledBeforeTheRunIsPerformedOnce) {
    CountingSource signalled;
    CFRunLoopAddSource(CFRunLoopGetCurrent(), signalled.source, testMode());
    CFRunLoopSourceSignal(signalled.source);
    EXPECT_EQ(CFRunLoopRunInMode(testMode(), 0.05, GetParam().returnAfterSourceHandled),
              GetParam().expected);
    EXPECT_EQ(signalled.performs, 1);
}

INSTANTIATE_TEST_SUITE_P(
    ReturnAfterSourceHandled, SignalledRunTest,
    ::testing::Values(SignalledRunCase{"ReturnsAfterIt", true, kCFRunLoopRunHandledSource},
                      SignalledRunCase{"RunsOnToTheLimit", false, kCFRunLoopRunTimedOut}),
    [](const auto& info) { return info.param.name; });

TEST(CFRunLoopTest, SourceOfAnotherModeIsNotPerformed) {
    CountingSource other;
    CountingSource quiet;
    CFRunLoopAddSource(CFRunLoopGetCurrent(), other.source, CFSTR("kestro.other.mode"));
    // Keeps the mode occupied. Without it the run would end as finished, and the expected time-out
    // would not show that the other mode was left alone.
    CFRunLoopAddSource(CFRunLoopGetCurrent(), quiet.source, testMode());
    CFRunLoopSourceSignal(other.source);
    EXPECT_EQ(CFRunLoopRunInMode(testMode(), 0.01, false), kCFRunLoopRunTimedOut);
    EXPECT_EQ(other.performs, 0);
}

TEST(CFRunLoopTest, RemovingTheLastSourceFinishesTheRun) {
    CountingSource self;
    // Runs inside the perform callback and empties the mode, so the run ends as finished long
    // before its limit of 1000 seconds.
    self.onPerform = [&] { CFRunLoopRemoveSource(CFRunLoopGetCurrent(), self.source, testMode()); };
    CFRunLoopAddSource(CFRunLoopGetCurrent(), self.source, testMode());
    CFRunLoopSourceSignal(self.source);
    EXPECT_EQ(CFRunLoopRunInMode(testMode(), 1000, false), kCFRunLoopRunFinished);
}

// A thread that runs its own loop; `started` is fulfilled from a source performed inside the
// run, so the run is in progress when the test acts.
class LoopThread {
  public:
    explicit LoopThread(std::function<void()> body) {
        // The future is taken before the thread starts, so runningLoop() can wait on it from the
        // moment the object exists.
        loopReady_ = loopPromise_.get_future();
        thread_ = std::thread([this, body = std::move(body)] {
            marker_.onPerform = [this] {
                // A promise accepts one value and throws on a second, so a later perform of the
                // marker must not set it again.
                if (!announced_) {
                    announced_ = true;
                    loopPromise_.set_value(CFRunLoopGetCurrent());
                }
            };
            CFRunLoopAddSource(CFRunLoopGetCurrent(), marker_.source, kCFRunLoopDefaultMode);
            // Signalled before body() runs, so the marker is performed in the first run of the
            // default mode that body() starts.
            CFRunLoopSourceSignal(marker_.source);
            body();
            CFRunLoopRemoveSource(CFRunLoopGetCurrent(), marker_.source, kCFRunLoopDefaultMode);
        });
    }
    // Waits for body() to return, so a test has to stop the loop it started. The members are
    // destroyed after the join, which keeps marker_ alive for as long as the thread uses it.
    ~LoopThread() { thread_.join(); }

    // The thread's loop once its run is in progress; null when it did not start in time.
    CFRunLoopRef runningLoop() {
        // get() empties the future, so this can be called once per object.
        return loopReady_.wait_for(kEventTimeout) == std::future_status::ready ? loopReady_.get()
                                                                               : nullptr;
    }
    std::thread::id id() const { return thread_.get_id(); }

  private:
    CountingSource marker_;
    bool announced_ = false;
    std::promise<CFRunLoopRef> loopPromise_;
    std::future<CFRunLoopRef> loopReady_;
    std::thread thread_;
};

TEST(CFRunLoopTest, StopFromAnotherThreadEndsCFRunLoopRun) {
    // Declared before the LoopThread, so it is destroyed after the thread that fulfils it has been
    // joined.
    std::promise<void> returned;
    LoopThread looping([&] {
        // Has no time limit and runs the default mode, the one LoopThread put its marker into. It
        // returns here because of the stop from the test's thread.
        CFRunLoopRun();
        returned.set_value();
    });
    CFRunLoopRef loop = looping.runningLoop();
    ASSERT_NE(loop, nullptr);
    CFRunLoopStop(loop);
    EXPECT_EQ(returned.get_future().wait_for(kEventTimeout), std::future_status::ready);
}

TEST(CFRunLoopTest, SignalledSourceRunsOnTheThreadOfItsLoop) {
    CountingSource remote;
    std::promise<void> performed;
    remote.onPerform = [&] {
        performed.set_value();
        // Stops the loop from inside its own run, so that the body goes on to remove the source
        // and the thread can end.
        CFRunLoopStop(CFRunLoopGetCurrent());
    };
    LoopThread looping([&] {
        CFRunLoopAddSource(CFRunLoopGetCurrent(), remote.source, kCFRunLoopDefaultMode);
        CFRunLoopRun();
        CFRunLoopRemoveSource(CFRunLoopGetCurrent(), remote.source, kCFRunLoopDefaultMode);
    });
    CFRunLoopRef loop = looping.runningLoop();
    ASSERT_NE(loop, nullptr);
    // Signalling only marks the source as pending. The loop may be asleep, so the wake-up has to
    // follow for the source to be performed promptly.
    CFRunLoopSourceSignal(remote.source);
    CFRunLoopWakeUp(loop);
    ASSERT_EQ(performed.get_future().wait_for(kEventTimeout), std::future_status::ready);
    EXPECT_EQ(remote.performedOn, looping.id());
    EXPECT_NE(remote.performedOn, std::this_thread::get_id());
}

TEST(CFRunLoopTest, EveryThreadHasItsOwnLoopAndTheMainLoopIsShared) {
    CFRunLoopRef main = CFRunLoopGetCurrent();
    // Holds because the tests run on the program's main thread.
    EXPECT_EQ(main, CFRunLoopGetMain());
    CFRunLoopRef other = nullptr;
    CFRunLoopRef mainSeenThere = nullptr;
    std::thread([&] {
        other = CFRunLoopGetCurrent();
        mainSeenThere = CFRunLoopGetMain();
    }).join();
    // The other loop belongs to a thread that has ended, so its pointer is compared but not used.
    EXPECT_NE(other, main);
    EXPECT_EQ(mainSeenThere, main);
}

bool readable(int descriptor) {
    // A timeout of 0 makes poll report the present state without waiting.
    pollfd watched{.fd = descriptor, .events = POLLIN, .revents = 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

struct WakeUpDescriptorCase {
    const char* name;
    bool wokenBeforeTheDescriptorIsAsked;
};

class WakeUpDescriptorTest : public ::testing::TestWithParam<WakeUpDescriptorCase> {};

// A wake-up from another thread makes the loop's descriptor readable, also one that came before
// the descriptor existed; emptied, it stays quiet until the next wake-up.
TEST_P(WakeUpDescriptorTest, WakeUpFromAnotherThreadMakesTheDescriptorReadable) {
    // Both cases share one body: with askedFirst the descriptor exists before the wake-up,
    // otherwise it is first asked for afterwards.
    const bool askedFirst = !GetParam().wokenBeforeTheDescriptorIsAsked;
    std::promise<std::pair<CFRunLoopRef, int>> started;  // the owner's loop and descriptor
    // The promises put the two threads in a fixed order: the owner publishes its loop, the test
    // wakes it, the owner asks for the descriptor, the test checks it, the owner ends.
    std::promise<void> woken;
    std::promise<int> asked;
    std::promise<void> checked;
    std::thread owner([&] {
        CFRunLoopRef loop = CFRunLoopGetCurrent();
        // The -1 stands for a descriptor that was not asked for; the test looks at this value only
        // when askedFirst is set.
        started.set_value({loop, askedFirst ? kestro_CFRunLoopGetWakeUpDescriptor(loop) : -1});
        woken.get_future().wait();
        asked.set_value(kestro_CFRunLoopGetWakeUpDescriptor(loop));
        // The loop, and with it the descriptor, ends with this thread.
        checked.get_future().wait();
    });
    const auto [loop, firstDescriptor] = started.get_future().get();
    if (askedFirst) {
        EXPECT_GE(firstDescriptor, 0);
        EXPECT_FALSE(readable(firstDescriptor));
    }
    // The owner is blocked on a promise and not inside a run, so the wake-up has to be remembered
    // by the loop and shown through the descriptor.
    CFRunLoopWakeUp(loop);
    woken.set_value();
    const int descriptor = asked.get_future().get();
    if (askedFirst) {
        // Asking again gives the same descriptor, so a caller that already watches it does not
        // miss the wake-up.
        EXPECT_EQ(descriptor, firstDescriptor);
    }
    EXPECT_TRUE(readable(descriptor));
    uint64_t wakeUps = 0;
    // The descriptor yields one 8-byte count, and reading it empties the descriptor. The count may
    // be above 1 if several wake-ups were collected.
    EXPECT_EQ(::read(descriptor, &wakeUps, sizeof wakeUps), static_cast<ssize_t>(sizeof wakeUps));
    EXPECT_GE(wakeUps, 1u);
    EXPECT_FALSE(readable(descriptor));
    // Comes after the last use of the descriptor, because the owner thread ends once this is set.
    checked.set_value();
    owner.join();
}

INSTANTIATE_TEST_SUITE_P(FirstAsked, WakeUpDescriptorTest,
                         ::testing::Values(WakeUpDescriptorCase{"AfterTheWakeUp", true},
                                           WakeUpDescriptorCase{"BeforeTheWakeUp", false}),
                         [](const auto& info) { return info.param.name; });

TEST(CFRunLoopTest, TimeLimitsRunOnTheMachineClock) {
    kestro::test::TemporaryMachine machine;
    // The factor scales the limit below: 1000 seconds times 0.0001 is 0.1 host seconds, well
    // inside the 10 second wait. Without the scaling that wait would run out first.
    machine.builder().timeFactor(0.0001).save();
    auto run = std::async(std::launch::async, [] {
        // Created and added on the thread that runs the loop, since CFRunLoopGetCurrent differs
        // per thread. The source keeps the mode from finishing at once, so the time limit decides
        // the result.
        CountingSource quiet;
        CFRunLoopAddSource(CFRunLoopGetCurrent(), quiet.source, testMode());
        return CFRunLoopRunInMode(testMode(), 1000, false);  // a tenth of a host second
    });
    ASSERT_EQ(run.wait_for(kEventTimeout), std::future_status::ready);
    EXPECT_EQ(run.get(), kCFRunLoopRunTimedOut);
}

}  // namespace
