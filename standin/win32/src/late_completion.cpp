#include "late_completion.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "overlapped_status.h"
#include "waitable.h"

namespace kestro::win32 {

namespace {

// Long enough that a caller that frees the OVERLAPPED right after CancelIoEx has done so.
constexpr std::chrono::milliseconds kCompletionDelay{20};

class CompletionThread {
  public:
    void post(OVERLAPPED& overlapped, DWORD error) {
        std::lock_guard lock(mutex_);
        if (!started_) {
            std::thread([this] { run(); }).detach();
            started_ = true;
        }
        queue_.push_back({std::chrono::steady_clock::now() + kCompletionDelay, &overlapped, error});
        posted_.notify_one();
    }

  private:
    struct Completion {
        std::chrono::steady_clock::time_point due;
        OVERLAPPED* overlapped;
        DWORD error;
    };

    // Completions are due in the order they were posted.
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            posted_.wait(lock, [&] { return !queue_.empty(); });
            const Completion next = queue_.front();
            queue_.pop_front();
            lock.unlock();
            std::this_thread::sleep_until(next.due);
            {
                std::lock_guard dispatcher(dispatcherMutex());
                completeOverlapped(*next.overlapped, next.error, 0);
            }
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Completion> queue_;
    bool started_ = false;
};

}  // namespace

void completeLater(OVERLAPPED& overlapped, DWORD error) {
    // Never destroyed: the thread may still complete operations while the process exits.
    static CompletionThread* const completions = new CompletionThread;
    completions->post(overlapped, error);
}

}  // namespace kestro::win32
