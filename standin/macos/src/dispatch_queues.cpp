// Serial dispatch queues on threads of their own, and the main queue as a run-loop source of
// the main thread's loop.
#include <dispatch/dispatch.h>

#include <CoreFoundation/CFRunLoop.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

struct kestro_dispatch_queue {
    virtual ~kestro_dispatch_queue() = default;
    virtual void submit(void* context, dispatch_function_t work) = 0;
    virtual void release() = 0;
};

namespace kestro::dispatch {

namespace {

using Work = std::pair<void*, dispatch_function_t>;

// The worker thread holds the queue state, so a released queue still runs what it was given
// and then lets its thread end.
struct SerialState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Work> pending;
    bool released = false;
};

class SerialQueue final : public kestro_dispatch_queue {
  public:
    explicit SerialQueue(std::string label) : label_(std::move(label)) {
        std::thread([state = state_] { serve(*state); }).detach();
    }

    void submit(void* context, dispatch_function_t work) override {
        {
            std::lock_guard lock(state_->mutex);
            state_->pending.emplace_back(context, work);
        }
        state_->wake.notify_one();
    }

    void release() override {
        {
            std::lock_guard lock(state_->mutex);
            state_->released = true;
        }
        state_->wake.notify_one();
        delete this;
    }

  private:
    static void serve(SerialState& state) {
        std::unique_lock lock(state.mutex);
        for (;;) {
            state.wake.wait(lock, [&] { return !state.pending.empty() || state.released; });
            if (state.pending.empty()) {
                return;
            }
            const Work work = state.pending.front();
            state.pending.pop_front();
            lock.unlock();
            work.second(work.first);
            lock.lock();
        }
    }

    const std::string label_;
    const std::shared_ptr<SerialState> state_ = std::make_shared<SerialState>();
};

// Work for the main thread: a source on the main run loop in the default mode, performed when
// that loop runs.
class MainQueue final : public kestro_dispatch_queue {
  public:
    MainQueue() {
        CFRunLoopSourceContext context{};
        context.info = this;
        context.perform = [](void* info) { static_cast<MainQueue*>(info)->runPending(); };
        source_ = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
        CFRunLoopAddSource(CFRunLoopGetMain(), source_, kCFRunLoopDefaultMode);
    }

    void submit(void* context, dispatch_function_t work) override {
        {
            std::lock_guard lock(mutex_);
            pending_.emplace_back(context, work);
        }
        CFRunLoopSourceSignal(source_);
        CFRunLoopWakeUp(CFRunLoopGetMain());
    }

    void release() override {}  // the main queue lives as long as the process

  private:
    void runPending() {
        std::deque<Work> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (const Work& work : batch) {
            work.second(work.first);
        }
    }

    std::mutex mutex_;
    std::deque<Work> pending_;
    CFRunLoopSourceRef source_ = nullptr;
};

}  // namespace

}  // namespace kestro::dispatch

extern "C" {

dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr) {
    if (attr != DISPATCH_QUEUE_SERIAL) {
        return nullptr;
    }
    return new kestro::dispatch::SerialQueue(label != nullptr ? label : "");
}

dispatch_queue_t dispatch_get_main_queue(void) {
    // Never destroyed: work may be submitted while the process ends.
    static auto* main = new kestro::dispatch::MainQueue;
    return main;
}

void dispatch_async_f(dispatch_queue_t queue, void* context, dispatch_function_t work) {
    if (queue != nullptr && work != nullptr) {
        queue->submit(context, work);
    }
}

void dispatch_release(dispatch_queue_t queue) {
    if (queue != nullptr) {
        queue->release();
    }
}

}  // extern "C"
