// Notification ports of the IOKit stand-in: first-match notifications of services that appear
// and general-interest notifications of services that go away. A port watches the machine's
// description file; each time it is replaced (a plug or unplug), the port compares the
// registry with what it saw before and delivers the news on the run loops its source is on.
#include <IOKit/IOKitLib.h>
#include <IOKit/IOMessage.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kestro/machine/current_machine.h"
#include "registry_entries.h"

namespace kestro::iokit {

namespace {

constexpr char kDescriptionFile[] = "machine.json";

// The queue behind an io_iterator_t. The port appends to it and IOIteratorNext takes from its
// front; it has its own mutex because IOIteratorNext does not hold the port's lock.
class Iterator final : public IoObject {
  public:
    std::mutex mutex;
    std::deque<RegistryEntry> pending;  // services not yet handed out
};

// One first-match registration.
struct Matching {
    CFDictionaryRef dictionary = nullptr;  // one reference
    IOServiceMatchingCallback callback = nullptr;
    void* refcon = nullptr;
    io_iterator_t handle = IO_OBJECT_NULL;
    std::weak_ptr<Iterator> iterator;  // gone once the caller released the iterator
    bool announce = false;             // services were added since the last callback
};

// Holds a reference to the service handle for its whole life, so that the handle given to the
// callback is still valid when the service itself has gone.
class Interest final : public IoObject {
  public:
    Interest(io_service_t service, RegistryEntry entry)
        : service(service), entry(std::move(entry)) {
        IOObjectRetain(service);
    }
    ~Interest() override { IOObjectRelease(service); }

    const io_service_t service;
    const RegistryEntry entry;
    IOServiceInterestCallback callback = nullptr;
    void* refcon = nullptr;
};

// The handle table owns the Interest and the port only watches it, so releasing the notification
// handle is enough to end the registration.
struct InterestRecord {
    std::weak_ptr<Interest> interest;
    bool terminated = false;  // the service went away; not yet told
};

}  // namespace

// Two threads meet here: the watcher compares the registry with known_, queues what is new and
// signals the source; a run loop then runs deliver, which makes the callbacks. mutex_ guards the
// registrations and known_, and loopsMutex_ guards the loops to wake. Signalling happens with
// mutex_ held, so loopsMutex_ is always taken after it.
class NotificationPort {
  public:
    NotificationPort() {
        CFRunLoopSourceContext context{};
        // The source gets a bare pointer without retain or release callbacks, so the destructor
        // has to invalidate the source before the port is gone.
        context.info = this;
        context.perform = [](void* info) { static_cast<NotificationPort*>(info)->deliver(); };
        context.schedule = [](void* info, CFRunLoopRef loop, CFRunLoopMode) {
            static_cast<NotificationPort*>(info)->placeLoop(loop, true);
        };
        context.cancel = [](void* info, CFRunLoopRef loop, CFRunLoopMode) {
            static_cast<NotificationPort*>(info)->placeLoop(loop, false);
        };
        source_ = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
        // The starting state has to be in place before the watcher runs; otherwise its first
        // comparison would take every service for a new one.
        known_ = keysOf(machine::currentMachine());
        startWatching();
    }

    ~NotificationPort() {
        if (watcher_.joinable()) {
            // An eventfd takes writes of eight bytes; the value makes stopEvent_ readable, which
            // ends the watcher's poll.
            const uint64_t one = 1;
            (void)::write(stopEvent_, &one, sizeof one);
            // The watcher uses both descriptors, the source and the registrations, so it must have
            // ended before any of them is torn down.
            watcher_.join();
        }
        for (int descriptor : {stopEvent_, inotify_}) {
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        }
        // Invalidating takes the source off its run loops, which calls placeLoop through the
        // cancel callback, so loops_ and its mutex must still exist.
        CFRunLoopSourceInvalidate(source_);
        CFRelease(source_);
        std::lock_guard lock(mutex_);
        for (Matching& matching : matchings_) {
            CFRelease(matching.dictionary);
        }
    }

    CFRunLoopSourceRef source() const { return source_; }

    // Takes over the caller's reference to the dictionary. Services already present go straight
    // into the new iterator without a callback, so the caller has to walk the iterator once
    // itself.
    io_iterator_t addMatching(CFDictionaryRef dictionary, IOServiceMatchingCallback callback,
                              void* refcon) {
        const auto machine = machine::currentMachine();
        std::lock_guard lock(mutex_);
        // This also brings known_ up to date, so that the next comparison does not queue the same
        // services again. With A known and B just plugged in, older iterators receive B, the new
        // one starts with A and B, and B counts as known from then on.
        compareLocked(machine);  // older registrations hear of what changed before this one
        auto iterator = std::make_shared<Iterator>();
        for (RegistryEntry& entry : RegistryEntry::all(machine)) {
            if (matches(entry, dictionary)) {
                iterator->pending.push_back(std::move(entry));
            }
        }
        Matching matching;
        matching.dictionary = dictionary;
        matching.callback = callback;
        matching.refcon = refcon;
        matching.iterator = iterator;
        // The table receives the lasting strong reference; the registration keeps a weak one and
        // lapses when the caller releases the handle.
        matching.handle = addObject(iterator);
        matchings_.push_back(matching);
        return matching.handle;
    }

    io_object_t addInterest(io_service_t service, const RegistryEntry& entry,
                            IOServiceInterestCallback callback, void* refcon) {
        auto interest = std::make_shared<Interest>(service, entry);
        interest->callback = callback;
        interest->refcon = refcon;
        std::lock_guard lock(mutex_);
        // A service that is already gone is marked at once and signalled below, since no later
        // comparison would be needed to find that out.
        interests_.push_back({interest, !entry.attached()});
        const io_object_t handle = addObject(interest);
        if (interests_.back().terminated) {
            signal();
        }
        return handle;
    }

  private:
    static std::set<std::string> keysOf(const std::shared_ptr<const machine::Machine>& machine) {
        std::set<std::string> keys;
        for (const RegistryEntry& entry : RegistryEntry::all(machine)) {
            keys.insert(entry.key());
        }
        return keys;
    }

    void startWatching() {
        // Without a root directory there is nothing to watch; the port then compares only when a
        // matching notification is added.
        const auto root = machine::Machine::currentRoot();
        if (!root) {
            return;
        }
        // Non-blocking, because watch reads until nothing is left and must then return to poll
        // instead of waiting in read.
        inotify_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        stopEvent_ = ::eventfd(0, EFD_CLOEXEC);
        // The watch is on the directory, not the file: a file renamed into place is reported to
        // its directory as IN_MOVED_TO. On failure no thread starts, and the destructor closes
        // whatever was opened.
        if (inotify_ < 0 || stopEvent_ < 0 ||
            ::inotify_add_watch(inotify_, root->c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            return;
        }
        watcher_ = std::thread([this] { watch(); });
    }

    // On the watcher thread: every replacement of the description file starts a comparison.
    void watch() {
        // Events are read in place through a cast, so the buffer needs their alignment.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            pollfd ready[2] = {{inotify_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
            // Waits without a time limit; a stop request is honoured before any file events that
            // are ready too.
            if (::poll(ready, 2, -1) < 0 || (ready[1].revents & POLLIN) != 0) {
                return;
            }
            bool described = false;
            ssize_t length = 0;
            // All waiting events are drained first, so a burst of writes leads to one comparison.
            while ((length = ::read(inotify_, buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    described = described ||
                                (event->len > 0 && std::strcmp(event->name, kDescriptionFile) == 0);
                    // Events vary in length: the fixed header is followed by len bytes of name. A
                    // 16-byte header with a 16-byte name field puts the next event 32 bytes
                    // further on.
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            if (described) {
                std::lock_guard lock(mutex_);
                compareLocked(machine::currentMachine());
            }
        }
    }

    // Hands the services that appeared since the last comparison to the matching iterators and
    // marks the interests whose service went away.
    void compareLocked(const std::shared_ptr<const machine::Machine>& machine) {
        // Set when at least one registration has something to hear, so that a comparison without
        // relevant changes wakes no run loop.
        bool news = false;
        std::set<std::string> keys;
        for (RegistryEntry& entry : RegistryEntry::all(machine)) {
            keys.insert(entry.key());
            if (known_.contains(entry.key())) {
                continue;
            }
            for (Matching& matching : matchings_) {
                // Locking the weak pointer keeps the iterator alive while it is filled; it is null
                // when the caller has released it.
                auto iterator = matching.iterator.lock();
                if (iterator && matches(entry, matching.dictionary)) {
                    std::lock_guard iteratorLock(iterator->mutex);
                    // Copied, not moved, because several registrations may match the same service.
                    iterator->pending.push_back(entry);
                    matching.announce = news = true;
                }
            }
        }
        // The whole set is replaced, so vanished services are forgotten. If B is missing in one
        // comparison and back in the next, it counts as new again.
        known_ = std::move(keys);
        // Runs after known_ was replaced, so a key that is absent now means that the service is
        // absent from the current machine.
        for (InterestRecord& record : interests_) {
            auto interest = record.interest.lock();
            if (interest && !record.terminated && !known_.contains(interest->entry.key())) {
                record.terminated = news = true;
            }
        }
        if (news) {
            signal();
        }
    }

    void signal() {
        // Signalling only marks the source as ready; a sleeping run loop also has to be woken to
        // notice it.
        CFRunLoopSourceSignal(source_);
        std::lock_guard lock(loopsMutex_);
        for (CFRunLoopRef loop : loops_) {
            CFRunLoopWakeUp(loop);
        }
    }

    void placeLoop(CFRunLoopRef loop, bool added) {
        std::lock_guard lock(loopsMutex_);
        if (added) {
            // One entry for each time the source is scheduled: a loop that has it in two modes is
            // listed twice, and cancelling one mode removes only one entry, so the loop is still
            // woken.
            loops_.push_back(loop);
        } else if (auto found = std::find(loops_.begin(), loops_.end(), loop);
                   found != loops_.end()) {
            loops_.erase(found);
        }
    }

    // On a run loop of the port: the callbacks, outside the port's lock, so that they may
    // register, release and walk iterators.
    void deliver() {
        std::vector<Matching> announced;
        std::vector<std::shared_ptr<Interest>> terminated;
        {
            std::lock_guard lock(mutex_);
            // Registrations whose iterator was released are cleared out here, together with the
            // dictionary reference that addMatching took over.
            std::erase_if(matchings_, [](const Matching& matching) {
                if (matching.iterator.expired()) {
                    CFRelease(matching.dictionary);
                    return true;
                }
                return false;
            });
            for (Matching& matching : matchings_) {
                // Reset under the lock, so services queued after this point cause another
                // callback. Several services added before it share one.
                if (std::exchange(matching.announce, false)) {
                    announced.push_back(matching);
                }
            }
            // The predicate also collects: a terminated interest is moved to the local list and
            // its record dropped, so it is told at most once. Records of released interests go as
            // well.
            std::erase_if(interests_, [&](InterestRecord& record) {
                auto interest = record.interest.lock();
                if (interest && record.terminated) {
                    terminated.push_back(interest);
                }
                return !interest || record.terminated;
            });
        }
        for (const Matching& matching : announced) {
            // Checked again because an earlier callback in this loop may have released the
            // iterator.
            if (!matching.iterator.expired() && matching.callback != nullptr) {
                matching.callback(matching.refcon, matching.handle);
            }
        }
        // The list holds strong references, which keep each interest and its service handle alive
        // through the callbacks.
        for (const auto& interest : terminated) {
            if (interest->callback != nullptr) {
                interest->callback(interest->refcon, interest->service,
                                   kIOMessageServiceIsTerminated, nullptr);
            }
        }
    }

    CFRunLoopSourceRef source_ = nullptr;
    std::mutex loopsMutex_;
    // Guarded by loopsMutex_; has an entry per scheduling, not per loop.
    std::vector<CFRunLoopRef> loops_;

    // Lock order: mutex_, then an iterator's mutex.
    std::mutex mutex_;
    std::set<std::string> known_;  // registry entries at the last comparison
    std::vector<Matching> matchings_;
    std::vector<InterestRecord> interests_;

    // Both stay -1 until opened, which is how the destructor knows what to close.
    int inotify_ = -1;
    int stopEvent_ = -1;
    std::thread watcher_;
};

}  // namespace kestro::iokit

// Gives the class the type name that the public port reference points to. Creation and deletion
// both use this type, so the base needs no virtual destructor.
struct kestro_IONotificationPort : kestro::iokit::NotificationPort {};

using namespace kestro::iokit;

extern "C" {

IONotificationPortRef IONotificationPortCreate(mach_port_t) {
    return new kestro_IONotificationPort;
}

void IONotificationPortDestroy(IONotificationPortRef notify) {
    delete notify;
}

CFRunLoopSourceRef IONotificationPortGetRunLoopSource(IONotificationPortRef notify) {
    return notify != nullptr ? notify->source() : nullptr;
}

kern_return_t IOServiceAddMatchingNotification(IONotificationPortRef notifyPort,
                                               const io_name_t notificationType,
                                               CFDictionaryRef matching,
                                               IOServiceMatchingCallback callback, void* refcon,
                                               io_iterator_t* notification) {
    // The caller's reference to the dictionary is used up on every path: the failure below
    // releases it, and on success the port keeps it.
    if (matching == nullptr) {
        return kIOReturnBadArgument;
    }
    if (notifyPort == nullptr || notification == nullptr || notificationType == nullptr ||
        std::strcmp(notificationType, kIOFirstMatchNotification) != 0) {
        CFRelease(matching);
        return kIOReturnBadArgument;
    }
    *notification = notifyPort->addMatching(matching, callback, refcon);
    return KERN_SUCCESS;
}

kern_return_t IOServiceAddInterestNotification(IONotificationPortRef notifyPort,
                                               io_service_t service, const io_name_t interestType,
                                               IOServiceInterestCallback callback, void* refcon,
                                               io_object_t* notification) {
    // Null when the handle is unknown or names something other than a registry entry, such as an
    // iterator.
    auto entry = objectAs<RegistryEntry>(service);
    if (notifyPort == nullptr || entry == nullptr || notification == nullptr ||
        interestType == nullptr || std::strcmp(interestType, kIOGeneralInterest) != 0) {
        return kIOReturnBadArgument;
    }
    *notification = notifyPort->addInterest(service, *entry, callback, refcon);
    return KERN_SUCCESS;
}

// Hands out each queued service once, oldest first, under a new handle that the caller must
// release. An empty iterator is not finished: the port may queue more, and later calls then return
// them.
io_object_t IOIteratorNext(io_iterator_t iterator) {
    auto object = objectAs<Iterator>(iterator);
    if (object == nullptr) {
        return IO_OBJECT_NULL;
    }
    std::lock_guard lock(object->mutex);
    if (object->pending.empty()) {
        return IO_OBJECT_NULL;
    }
    auto entry = std::make_shared<RegistryEntry>(std::move(object->pending.front()));
    object->pending.pop_front();
    return addObject(entry);
}

}  // extern "C"
