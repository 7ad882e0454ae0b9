/*
 * Arrays and dictionaries with CoreFoundation ownership rules, behind the CFArray and CFDictionary
 * calls. A create call turns the caller's callbacks into an Ownership, and the container runs its
 * elements through it: acquired on the way in, compared through it, dropped on replacement or
 * destruction. The C functions check the reference's type first and then work on the C++ object,
 * so a null or mistyped reference ends the process, while bad create arguments give a null result.
 * Whether a container accepts changes is fixed at creation and tested at run time.
 */
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>

#include <utility>
#include <vector>

#include "cf_object.h"

namespace kestro::cf {

namespace {

// CFRetain ends the process for null, so a collection made with the kCFType callbacks cannot hold
// a null element.
const void* retainObject(CFAllocatorRef, const void* value) {
    return CFRetain(value);
}
void releaseObject(CFAllocatorRef, const void* value) {
    CFRelease(value);
}
Boolean equalObjects(const void* first, const void* second) {
    return CFEqual(first, second);
}

// How a collection owns and compares its keys or values, taken from the caller's callbacks.
// No callbacks: plain pointers, compared by identity.
struct Ownership {
    CFArrayRetainCallBack retain = nullptr;
    CFArrayReleaseCallBack release = nullptr;
    CFArrayEqualCallBack equal = nullptr;

    // Works for the array, key and value callback structs alike, since it reads only three members
    // they share. The function pointers are copied, so the caller's struct need not outlive the
    // create call.
    template <class CallBacks>
    static Ownership of(const CallBacks* callBacks) {
        return callBacks ? Ownership{callBacks->retain, callBacks->release, callBacks->equal}
                         : Ownership{};
    }
    // The container has to store the returned pointer and not its argument, because a retain
    // callback may return a different one, such as a copy. drop must later get that same pointer.
    const void* acquire(const void* value) const {
        return retain ? retain(kCFAllocatorDefault, value) : value;
    }
    void drop(const void* value) const {
        if (release) {
            release(kCFAllocatorDefault, value);
        }
    }
    // Identity is tested first, so the equal callback is not asked about a pointer and itself, nor
    // about two nulls.
    bool same(const void* first, const void* second) const {
        return first == second || (equal != nullptr && equal(first, second));
    }
};

class Array final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    Array(Ownership ownership, bool isMutable)
        : Object(typeId()), ownership_(ownership), mutable_(isMutable) {}
    ~Array() override {
        for (const void* value : values_) {
            ownership_.drop(value);
        }
    }

    void append(const void* value, const char* call) {
        if (!mutable_) {
            fail(call, "array is immutable");
        }
        values_.push_back(ownership_.acquire(value));
    }
    // Has no mutability test, because CFArrayCreate uses it to load an array that is already
    // marked immutable.
    void fill(const void** values, CFIndex count) {
        for (CFIndex i = 0; i < count; ++i) {
            values_.push_back(ownership_.acquire(values[i]));
        }
    }
    const std::vector<const void*>& values() const { return values_; }

    // The cast relies on CFEqual having compared the type ids. Order counts, and the elements are
    // judged by this array's equal callback, not the other's.
    bool equals(const Object& other) const override {
        const auto& array = static_cast<const Array&>(other);
        if (values_.size() != array.values_.size()) {
            return false;
        }
        for (size_t i = 0; i < values_.size(); ++i) {
            if (!ownership_.same(values_[i], array.values_[i])) {
                return false;
            }
        }
        return true;
    }

  private:
    const Ownership ownership_;
    const bool mutable_;
    std::vector<const void*> values_;
};

class Dictionary final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    Dictionary(Ownership keys, Ownership values, bool isMutable)
        : Object(typeId()), keys_(keys), values_(values), mutable_(isMutable) {}
    ~Dictionary() override {
        for (const auto& [key, value] : pairs_) {
            keys_.drop(key);
            values_.drop(value);
        }
    }

    // Linear search in insertion order. Null means that the key is absent or that its stored value
    // is null.
    const void* find(const void* key) const {
        for (const auto& [storedKey, value] : pairs_) {
            if (keys_.same(storedKey, key)) {
                return value;
            }
        }
        return nullptr;
    }
    void set(const void* key, const void* value, const char* call) {
        if (!mutable_) {
            fail(call, "dictionary is immutable");
        }
        store(key, value);
    }
    // Keeps keys unique: an equal key replaces only the value, the stored key stays and the new
    // one is not acquired. Storing a=1, b=2, a=3 leaves the pairs (a,3) and (b,2).
    void store(const void* key, const void* value) {
        for (auto& [storedKey, storedValue] : pairs_) {
            if (keys_.same(storedKey, key)) {
                const void* old = storedValue;
                storedValue = values_.acquire(value);  // before the drop: value may be old
                values_.drop(old);
                return;
            }
        }
        pairs_.emplace_back(keys_.acquire(key), values_.acquire(value));
    }
    const std::vector<std::pair<const void*, const void*>>& pairs() const { return pairs_; }

    bool equals(const Object& other) const override {
        const auto& dictionary = static_cast<const Dictionary&>(other);
        if (pairs_.size() != dictionary.pairs_.size()) {
            return false;
        }
        // Sizes match and keys are unique, so one pass in one direction is enough; insertion order
        // does not matter.
        for (const auto& [key, value] : pairs_) {
            const void* otherValue = dictionary.find(key);
            if (otherValue == nullptr || !values_.same(value, otherValue)) {
                return false;
            }
        }
        return true;
    }

  private:
    const Ownership keys_;
    const Ownership values_;
    const bool mutable_;
    std::vector<std::pair<const void*, const void*>> pairs_;
};

// Dropping const is defined here because the create calls allocate non-const objects. The object's
// own flag decides about changes, so an immutable array cast to CFMutableArrayRef is still refused
// by append.
Array& arrayOf(CFArrayRef array, const char* call) {
    return const_cast<Array&>(expect<Array>(array, call));
}

Dictionary& dictionaryOf(CFDictionaryRef dictionary, const char* call) {
    return const_cast<Dictionary&>(expect<Dictionary>(dictionary, call));
}

}  // namespace

}  // namespace kestro::cf

using namespace kestro::cf;

extern "C" {

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, retainObject, releaseObject, nullptr,
                                                equalObjects};
// The last member, the hash callback, can be null because lookups compare keys one by one.
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
    0, retainObject, releaseObject, nullptr, equalObjects, nullptr};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, retainObject, releaseObject,
                                                                    nullptr, equalObjects};

CFTypeID CFArrayGetTypeID(void) {
    return Array::typeId();
}

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks) {
    // Null values with a count of zero are accepted and give an empty array.
    if (numValues < 0 || (values == nullptr && numValues > 0)) {
        return nullptr;
    }
    auto* array = new Array(Ownership::of(callBacks), false);
    array->fill(values, numValues);
    return refOf<CFArrayRef>(array);
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks) {
    return refOf<CFMutableArrayRef>(new Array(Ownership::of(callBacks), true));
}

CFIndex CFArrayGetCount(CFArrayRef theArray) {
    return static_cast<CFIndex>(arrayOf(theArray, "CFArrayGetCount").values().size());
}

// The result is borrowed: a caller that keeps it beyond the array's hold must retain it. With
// three elements, indexes 0 to 2 work, and -1 or 3 ends the process.
const void* CFArrayGetValueAtIndex(CFArrayRef theArray, CFIndex idx) {
    const auto& values = arrayOf(theArray, "CFArrayGetValueAtIndex").values();
    if (idx < 0 || static_cast<size_t>(idx) >= values.size()) {
        fail("CFArrayGetValueAtIndex", "index out of bounds");
    }
    return values[static_cast<size_t>(idx)];
}

void CFArrayAppendValue(CFMutableArrayRef theArray, const void* value) {
    arrayOf(theArray, "CFArrayAppendValue").append(value, "CFArrayAppendValue");
}

CFTypeID CFDictionaryGetTypeID(void) {
    return Dictionary::typeId();
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
    if (numValues < 0 || ((keys == nullptr || values == nullptr) && numValues > 0)) {
        return nullptr;
    }
    auto* dictionary =
        new Dictionary(Ownership::of(keyCallBacks), Ownership::of(valueCallBacks), false);
    // Uses store because set would refuse this immutable dictionary. For repeated keys the last
    // value wins.
    for (CFIndex i = 0; i < numValues; ++i) {
        dictionary->store(keys[i], values[i]);
    }
    return refOf<CFDictionaryRef>(dictionary);
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
    return refOf<CFMutableDictionaryRef>(
        new Dictionary(Ownership::of(keyCallBacks), Ownership::of(valueCallBacks), true));
}

CFIndex CFDictionaryGetCount(CFDictionaryRef theDict) {
    return static_cast<CFIndex>(dictionaryOf(theDict, "CFDictionaryGetCount").pairs().size());
}

const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key) {
    return dictionaryOf(theDict, "CFDictionaryGetValue").find(key);
}

void CFDictionarySetValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
    dictionaryOf(theDict, "CFDictionarySetValue").set(key, value, "CFDictionarySetValue");
}

void CFDictionaryApplyFunction(CFDictionaryRef theDict, CFDictionaryApplierFunction applier,
                               void* context) {
    // Walks the stored vector itself, in insertion order. The applier must not add keys to this
    // dictionary, since growth can move the storage under the loop.
    for (const auto& [key, value] : dictionaryOf(theDict, "CFDictionaryApplyFunction").pairs()) {
        applier(key, value, context);
    }
}

}  // extern "C"
