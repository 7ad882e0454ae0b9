/*
 * Numbers and the two Boolean constants of CoreFoundation. CFNumberCreate maps the caller's type
 * to a storage Kind, loads the raw bytes and widens them to int64_t or double, the two forms a
 * Number can hold. CFNumberGetValue goes the other way: it converts to the requested Kind, writes
 * the result and reports whether the conversion was exact. The Booleans are two immortal objects
 * that are not counted as live.
 */
#include <CoreFoundation/CFNumber.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "cf_object.h"

namespace kestro::cf {

namespace {

// A number keeps the value it was created with, as an integer or as a floating-point value.
class Number final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    explicit Number(int64_t value) : Object(typeId()), isFloat_(false), integer_(value) {}
    explicit Number(double value) : Object(typeId()), isFloat_(true), real_(value) {}

    bool isFloat() const { return isFloat_; }
    // Meaningful only when isFloat() is false; a floating-point number returns the default 0 here.
    int64_t integer() const { return integer_; }
    double real() const { return isFloat_ ? real_ : static_cast<double>(integer_); }

    // Two integers are compared as int64_t, which keeps every digit. A pair with a floating-point
    // side is compared as doubles, so integer 2 equals 2.0.
    bool equals(const Object& other) const override {
        const auto& number = static_cast<const Number&>(other);
        if (!isFloat_ && !number.isFloat_) {
            return integer_ == number.integer_;
        }
        return real() == number.real();
    }

  private:
    const bool isFloat_;
    const int64_t integer_ = 0;
    const double real_ = 0;
};

class BooleanObject final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    // Immortal from the constructor on, so extra CFRelease calls cannot delete a shared constant.
    explicit BooleanObject(bool value) : Object(typeId()), value_(value) { makeImmortal(); }
    bool value() const { return value_; }

  private:
    const bool value_;
};

enum class Kind { Invalid, Signed8, Signed16, Signed32, Signed64, Float32, Float64 };

// The storage of each number type on this platform (LP64, as 64-bit macOS).
Kind kindOf(CFNumberType type) {
    switch (type) {
        case kCFNumberSInt8Type:
        case kCFNumberCharType:
            return Kind::Signed8;
        case kCFNumberSInt16Type:
        case kCFNumberShortType:
            return Kind::Signed16;
        case kCFNumberSInt32Type:
        case kCFNumberIntType:
            return Kind::Signed32;
        case kCFNumberSInt64Type:
        case kCFNumberLongType:
        case kCFNumberLongLongType:
        case kCFNumberCFIndexType:
            return Kind::Signed64;
        case kCFNumberFloat32Type:
        case kCFNumberFloatType:
            return Kind::Float32;
        case kCFNumberFloat64Type:
        case kCFNumberDoubleType:
            return Kind::Float64;
        default:
            return Kind::Invalid;
    }
}

// Copies bytes, so the caller's pointer need not have the alignment of T.
template <class T>
T load(const void* from) {
    T value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

template <class T>
void store(void* to, T value) {
    std::memcpy(to, &value, sizeof value);
}

// Stores the number as integer type T; false when T cannot hold it exactly (then the nearest
// value T holds is stored).
template <class T>
bool storeInteger(const Number& number, void* to) {
    constexpr auto low = std::numeric_limits<T>::min();
    constexpr auto high = std::numeric_limits<T>::max();
    if (!number.isFloat()) {
        const int64_t value = number.integer();
        // Clamped before the cast: for int8_t, 300 stores 127 and -200 stores -128, both with a
        // false result.
        store<T>(to, value < low ? low : value > high ? high : static_cast<T>(value));
        return value >= low && value <= high;
    }
    const double value = number.real();
    // NaN fails every comparison below and would reach the cast to T, which is undefined for it.
    if (std::isnan(value)) {
        store<T>(to, 0);
        return false;
    }
    // Compare in double; 2^63 is exact there, so the upper bound test is exact for every T.
    const double upper = static_cast<double>(high) + 1.0;
    // The range tests guard the cast, since converting an out-of-range double to an integer is
    // undefined. For int8_t upper is 128, so 127.9 is cast to 127, while 128.0 takes the high
    // branch.
    const T result = value < static_cast<double>(low) ? low
                     : value >= upper                 ? high
                                                      : static_cast<T>(value);
    store<T>(to, result);
    // Detects a lost fraction: 2.5 is stored as 2, cut toward zero, and reported as inexact.
    return static_cast<double>(result) == value;
}

// Beyond 2^53 a double cannot represent every integer: 9007199254740993 becomes 9007199254740992,
// comes back different and gives false.
bool exactInDouble(int64_t value) {
    const auto converted = static_cast<double>(value);
    // 2^63 itself is outside int64_t; every smaller double converts back without overflow.
    return converted < 0x1p63 && static_cast<int64_t>(converted) == value;
}

}  // namespace

}  // namespace kestro::cf

using kestro::cf::exactInDouble;
using kestro::cf::expect;
using kestro::cf::Kind;
using kestro::cf::kindOf;
using kestro::cf::Number;
using kestro::cf::refOf;

extern "C" {

CFTypeID CFNumberGetTypeID(void) {
    return Number::typeId();
}

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
    if (valuePtr == nullptr) {
        return nullptr;
    }
    using kestro::cf::load;
    Number* number = nullptr;
    switch (kindOf(theType)) {
        case Kind::Signed8:
            // The cast is needed: a small integer converts equally well to int64_t and double, so
            // the constructor call would be ambiguous.
            number = new Number(static_cast<int64_t>(load<int8_t>(valuePtr)));
            break;
        case Kind::Signed16:
            number = new Number(static_cast<int64_t>(load<int16_t>(valuePtr)));
            break;
        case Kind::Signed32:
            number = new Number(static_cast<int64_t>(load<int32_t>(valuePtr)));
            break;
        case Kind::Signed64:
            number = new Number(load<int64_t>(valuePtr));
            break;
        case Kind::Float32:
            number = new Number(static_cast<double>(load<float>(valuePtr)));
            break;
        case Kind::Float64:
            number = new Number(load<double>(valuePtr));
            break;
        case Kind::Invalid:
            return nullptr;
    }
    return refOf<CFNumberRef>(number);
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
    // Checked before valuePtr, so a bad number ends the process even when there is nowhere to
    // write.
    const Number& value = expect<Number>(number, "CFNumberGetValue");
    if (valuePtr == nullptr) {
        return false;
    }
    using kestro::cf::store;
    using kestro::cf::storeInteger;
    switch (kindOf(theType)) {
        case Kind::Signed8:
            return storeInteger<int8_t>(value, valuePtr);
        case Kind::Signed16:
            return storeInteger<int16_t>(value, valuePtr);
        case Kind::Signed32:
            return storeInteger<int32_t>(value, valuePtr);
        case Kind::Signed64:
            return storeInteger<int64_t>(value, valuePtr);
        case Kind::Float32: {
            // The double 0.1 changes when narrowed and widened again, which gives false; 0.5
            // survives and gives true.
            const auto narrowed = static_cast<float>(value.real());
            store<float>(valuePtr, narrowed);
            return static_cast<double>(narrowed) == value.real();
        }
        case Kind::Float64:
            store<double>(valuePtr, value.real());
            return value.isFloat() || exactInDouble(value.integer());
        case Kind::Invalid:
            // An unknown type leaves the caller's memory untouched, unlike an inexact conversion,
            // which writes its result.
            break;
    }
    return false;
}

CFTypeID CFBooleanGetTypeID(void) {
    return kestro::cf::BooleanObject::typeId();
}

// One object per value for the whole process, so equality by identity is enough for Booleans.
const CFBooleanRef kCFBooleanTrue = refOf<CFBooleanRef>(new kestro::cf::BooleanObject(true));
const CFBooleanRef kCFBooleanFalse = refOf<CFBooleanRef>(new kestro::cf::BooleanObject(false));

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
    return expect<kestro::cf::BooleanObject>(boolean, "CFBooleanGetValue").value();
}

}  // extern "C"
