/*
 * Immutable sets of CF objects, stored as a vector in insertion order and compared with CFEqual
 * rather than by address. The constructor drops duplicates and retains what it keeps; the
 * destructor gives those references back, and the C calls only read.
 */
#include "cf_set.h"

#include <algorithm>

#include "cf_object.h"

namespace kestro::cf {

namespace {

class Set final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    explicit Set(const std::vector<CFTypeRef>& values) : Object(typeId()) {
        for (CFTypeRef value : values) {
            // The first of several equal values wins: for A, B and a second object equal to A,
            // only A and B are retained and the count is 2.
            if (std::ranges::none_of(values_,
                                     [&](CFTypeRef kept) { return CFEqual(kept, value); })) {
                values_.push_back(CFRetain(value));
            }
        }
    }
    ~Set() override {
        for (CFTypeRef value : values_) {
            CFRelease(value);
        }
    }

    const std::vector<CFTypeRef>& values() const { return values_; }

    // Neither set holds duplicates, so with equal sizes, finding each value in the other set is
    // enough; order plays no part. The cast requires `other` to be a Set.
    bool equals(const Object& other) const override {
        const auto& set = static_cast<const Set&>(other);
        return values_.size() == set.values_.size() &&
               std::ranges::all_of(values_, [&](CFTypeRef value) {
                   return std::ranges::any_of(
                       set.values_, [&](CFTypeRef theirs) { return CFEqual(value, theirs); });
               });
    }

  private:
    std::vector<CFTypeRef> values_;
};

}  // namespace

CFSetRef createSet(const std::vector<CFTypeRef>& values) {
    return refOf<CFSetRef>(new Set(values));
}

}  // namespace kestro::cf

using kestro::cf::expect;
using kestro::cf::Set;

extern "C" {

CFTypeID CFSetGetTypeID(void) {
    return Set::typeId();
}

CFIndex CFSetGetCount(CFSetRef theSet) {
    return static_cast<CFIndex>(expect<Set>(theSet, "CFSetGetCount").values().size());
}

// `values` needs room for CFSetGetCount entries; they are copied without a retain, so the set
// still owns them.
void CFSetGetValues(CFSetRef theSet, const void** values) {
    const std::vector<CFTypeRef>& stored = expect<Set>(theSet, "CFSetGetValues").values();
    std::copy(stored.begin(), stored.end(), values);
}

}  // extern "C"
