/*
 * Reference counting, type ids and the fatal-error path shared by the CF objects. CFRetain,
 * CFRelease and the other calls on a reference reach its Object through objectOf; CFRelease
 * deletes the object once release reports the last reference. Two process-wide atomics hand out
 * type ids and count live objects.
 */
#include <CoreFoundation/CFBase.h>

#include <cstdio>
#include <cstdlib>

#include "cf_object.h"
#include "kestro_macos/inspection.h"

namespace kestro::cf {

namespace {

// Both have constant initial values, so they are ready before the Boolean constants are built at
// start-up.
std::atomic<CFTypeID> nextType{1};
std::atomic<long> liveObjects{0};

}  // namespace

CFTypeID registerType() {
    return nextType.fetch_add(1);
}

Object::Object(CFTypeID type) : type_(type) {
    liveObjects.fetch_add(1);
}

Object::~Object() {
    if (!immortal_) {
        liveObjects.fetch_sub(1);
    }
}

void Object::retain() const {
    if (!immortal_) {
        count_.fetch_add(1, std::memory_order_relaxed);
    }
}

bool Object::release() const {
    if (immortal_) {
        return false;
    }
    // acq_rel: the thread that drops the last reference sees every write made under the others.
    const CFIndex before = count_.fetch_sub(1, std::memory_order_acq_rel);
    if (before <= 0) {
        fail("CFRelease", "object released more often than retained");
    }
    return before == 1;
}

CFIndex Object::retainCount() const {
    return count_.load(std::memory_order_relaxed);
}

// Takes the object out of the live count once, and the destructor then leaves that count alone.
// The flag is a plain bool, so this must run before other threads see the object.
void Object::makeImmortal() {
    if (!immortal_) {
        immortal_ = true;
        liveObjects.fetch_sub(1);
    }
}

void fail(const char* call, const char* what) {
    std::fprintf(stderr, "%s: %s\n", call, what);
    std::abort();
}

const Object& objectOf(CFTypeRef ref, const char* call) {
    if (ref == nullptr) {
        fail(call, "NULL or mistyped object");
    }
    return *static_cast<const Object*>(ref);
}

}  // namespace kestro::cf

using kestro::cf::objectOf;

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;

CFTypeRef CFRetain(CFTypeRef cf) {
    objectOf(cf, "CFRetain").retain();
    return cf;
}

void CFRelease(CFTypeRef cf) {
    const kestro::cf::Object& object = objectOf(cf, "CFRelease");
    if (object.release()) {
        delete &object;
    }
}

CFIndex CFGetRetainCount(CFTypeRef cf) {
    return objectOf(cf, "CFGetRetainCount").retainCount();
}

CFTypeID CFGetTypeID(CFTypeRef cf) {
    return objectOf(cf, "CFGetTypeID").typeId();
}

Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2) {
    const kestro::cf::Object& first = objectOf(cf1, "CFEqual");
    const kestro::cf::Object& second = objectOf(cf2, "CFEqual");
    if (&first == &second) {
        return true;
    }
    // The type test must come first, because the equals overrides cast their argument to the
    // subclass without checking.
    return first.typeId() == second.typeId() && first.equals(second);
}

long kestro_CFLiveObjectCount(void) {
    return kestro::cf::liveObjects.load();
}

}  // extern "C"
