/*
 * Immutable byte buffers behind CFData: creation copies the caller's bytes into a Data object, and
 * the getters read that copy after checking the reference's type.
 */
#include <CoreFoundation/CFData.h>

#include <vector>

#include "cf_object.h"

namespace kestro::cf {

namespace {

class Data final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    explicit Data(std::vector<UInt8> bytes) : Object(typeId()), bytes_(std::move(bytes)) {}

    const std::vector<UInt8>& bytes() const { return bytes_; }
    bool equals(const Object& other) const override {
        return bytes_ == static_cast<const Data&>(other).bytes_;
    }

  private:
    const std::vector<UInt8> bytes_;
};

}  // namespace

}  // namespace kestro::cf

using kestro::cf::Data;
using kestro::cf::expect;

extern "C" {

CFTypeID CFDataGetTypeID(void) {
    return Data::typeId();
}

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
    // Null bytes are accepted with length 0 and give an empty object.
    if (length < 0 || (bytes == nullptr && length > 0)) {
        return nullptr;
    }
    std::vector<UInt8> copy(bytes, bytes + length);
    return kestro::cf::refOf<CFDataRef>(new Data(std::move(copy)));
}

CFIndex CFDataGetLength(CFDataRef theData) {
    return static_cast<CFIndex>(expect<Data>(theData, "CFDataGetLength").bytes().size());
}

// Points into the object's own buffer, so it is valid only until the object is deleted; for empty
// data it may be null.
const UInt8* CFDataGetBytePtr(CFDataRef theData) {
    return expect<Data>(theData, "CFDataGetBytePtr").bytes().data();
}

}  // extern "C"
