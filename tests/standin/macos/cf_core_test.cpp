// What CoreFoundation does with references and equality, whatever the object type.
#include <CoreFoundation/CoreFoundation.h>

#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kestro_macos/inspection.h"

namespace {

TEST(CFCoreTest, CreatedObjectHasOneReferenceAndTheLastReleaseFreesIt) {
    // Baseline for the live-object checks, which look at the difference and not at the total.
    const long before = kestro_CFLiveObjectCount();
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingUTF8);
    EXPECT_EQ(CFGetRetainCount(string), 1);
    // CFRetain returns its argument, which allows calls such as CFRelease(CFRetain(x)) further
    // down.
    EXPECT_EQ(CFRetain(string), string);
    EXPECT_EQ(CFGetRetainCount(string), 2);
    CFRelease(string);
    // The first release takes the count from 2 to 1 and the object stays alive; the second one
    // takes it to 0 and frees it.
    EXPECT_EQ(kestro_CFLiveObjectCount(), before + 1);
    CFRelease(string);
    EXPECT_EQ(kestro_CFLiveObjectCount(), before);
}

TEST(CFCoreTest, ReferenceCountingIsSafeAcrossThreads) {
    CFStringRef string =
        CFStringCreateWithCString(kCFAllocatorDefault, "shared", kCFStringEncodingUTF8);
    constexpr int kThreads = 4;
    // Four threads make 80000 retain and release pairs in total. If the count were not updated
    // atomically, lost updates would leave it off 1 or free the string early.
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Copies only the reference. The test's own reference lasts until after the joins, so the
        // count moves between 1 and 5 and never reaches 0 in a thread.
        threads.emplace_back([string] {
            for (int i = 0; i < kRounds; ++i) {
                CFRetain(string);
                CFRelease(string);
            }
        });
    }
    for (std::thread& thread : threads) {
        // The count is meaningful only when no thread can change it any more.
        thread.join();
    }
    EXPECT_EQ(CFGetRetainCount(string), 1);
    CFRelease(string);
}

TEST(CFCoreTest, EachTypeHasItsOwnTypeId) {
    const std::vector<CFTypeID> ids = {
        CFStringGetTypeID(), CFNumberGetTypeID(),     CFBooleanGetTypeID(), CFDataGetTypeID(),
        CFArrayGetTypeID(),  CFDictionaryGetTypeID(), CFURLGetTypeID()};
    for (size_t i = 0; i < ids.size(); ++i) {
        // Starting at i + 1 compares each pair once and no id with itself: 7 ids give 21
        // comparisons.
        for (size_t k = i + 1; k < ids.size(); ++k) {
            EXPECT_NE(ids[i], ids[k]) << i << " " << k;
        }
    }
    EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
    EXPECT_EQ(CFGetTypeID(CFSTR("a")), CFStringGetTypeID());
}

TEST(CFCoreTest, ObjectsOfDifferentTypesAreNeverEqual) {
    const int32_t one = 1;
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &one);
    // Neither the text "1" nor the boolean true equals the number 1, since equality does not
    // convert between types.
    EXPECT_FALSE(CFEqual(number, CFSTR("1")));
    EXPECT_FALSE(CFEqual(number, kCFBooleanTrue));
    CFRelease(number);
}

TEST(CFCoreTest, ConstantsAreNotCountedAndSurviveExtraReleases) {
    const long before = kestro_CFLiveObjectCount();
    CFStringRef constant = CFSTR("constant text");
    // Two uses of the same literal give the same object.
    EXPECT_EQ(CFSTR("constant text"), constant);
    CFRelease(CFRetain(constant));
    // One release more than there were retains. A counted string would be gone after it, while the
    // constant must still compare equal below.
    CFRelease(constant);
    EXPECT_TRUE(CFEqual(constant, CFSTR("constant text")));
    EXPECT_EQ(kestro_CFLiveObjectCount(), before);
}

TEST(CFCoreDeathTest, ReleasingNullEndsTheProcess) {
    EXPECT_DEATH(CFRelease(nullptr), "CFRelease");
}

// A number is created from `created` as createType and read as readType; `read` is the value
// expected in the buffer and `exact` the expected answer of CFNumberGetValue.
struct NumberCase {
    const char* name;
    CFNumberType createType;
    int64_t created;
    CFNumberType readType;
    int64_t read;
    bool exact;
};

// GoogleTest finds this function through the type and prints the case name in messages instead of
// the raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class CFNumberTest : public ::testing::TestWithParam<NumberCase> {};

// CFNumberGetValue converts to the asked type and says whether the value survived.
TEST_P(CFNumberTest, ReadsBackInTheAskedTypeAndTellsWhetherItFits) {
    const NumberCase& c = GetParam();
    // The pointer refers to an int64_t, which fits because the cases all use kCFNumberSInt64Type.
    // A case with a narrower createType would have just the first bytes read.
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, c.createType, &c.created);
    ASSERT_NE(number, nullptr);
    int64_t value = 0;
    EXPECT_EQ(CFNumberGetValue(number, c.readType, &value), c.exact);
    // A narrow read fills just the first bytes of the zeroed 64-bit buffer, so the value must be
    // cut to the same width. On a little-endian host, -7 read as 16 bits leaves 65529 in the
    // buffer, and the cast to int16_t turns that back into -7.
    switch (c.readType) {
        case kCFNumberSInt8Type:
            EXPECT_EQ(static_cast<int8_t>(value), c.read);
            break;
        case kCFNumberSInt16Type:
            EXPECT_EQ(static_cast<int16_t>(value), c.read);
            break;
        case kCFNumberSInt32Type:
            EXPECT_EQ(static_cast<int32_t>(value), c.read);
            break;
        default:
            EXPECT_EQ(value, c.read);
    }
    CFRelease(number);
}

// Values out of range are clamped to the nearest limit and reported as inexact: 300 becomes 127,
// where cutting off the high bits would give 44, and -40000 becomes -32768.
INSTANTIATE_TEST_SUITE_P(
    Conversions, CFNumberTest,
    ::testing::Values(
        NumberCase{"VendorId", kCFNumberSInt64Type, 0x05DD, kCFNumberSInt32Type, 0x05DD, true},
        NumberCase{"Negative", kCFNumberSInt64Type, -7, kCFNumberSInt16Type, -7, true},
        NumberCase{"TooBigForSInt8", kCFNumberSInt64Type, 300, kCFNumberSInt8Type, 127, false},
        NumberCase{"TooSmallForSInt16", kCFNumberSInt64Type, -40000, kCFNumberSInt16Type, -32768,
                   false},
        NumberCase{"Wide", kCFNumberSInt64Type, INT64_C(1) << 40, kCFNumberLongLongType,
                   INT64_C(1) << 40, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CFNumberFloatTest, FractionsDoNotSurviveAnIntegerRead) {
    const double value = 2.5;
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &value);
    int32_t integer = 0;
    EXPECT_FALSE(CFNumberGetValue(number, kCFNumberSInt32Type, &integer));
    // The fraction is dropped and the result is still written, although the call answered false.
    EXPECT_EQ(integer, 2);
    double back = 0;
    EXPECT_TRUE(CFNumberGetValue(number, kCFNumberFloat64Type, &back));
    EXPECT_EQ(back, 2.5);
    CFRelease(number);
}

TEST(CFNumberFloatTest, EqualValuesOfDifferentStorageAreEqual) {
    const int16_t small = 12;
    const double real = 12.0;
    CFNumberRef first = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt16Type, &small);
    // Equality goes by numeric value, so an integer 12 and a floating-point 12.0 match although
    // they were created from different types.
    CFNumberRef second = CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &real);
    EXPECT_TRUE(CFEqual(first, second));
    CFRelease(first);
    CFRelease(second);
}

TEST(CFBooleanTest, TheTwoConstantsHoldTheirValues) {
    EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
    EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
    EXPECT_FALSE(CFEqual(kCFBooleanTrue, kCFBooleanFalse));
}

TEST(CFDataTest, KeepsACopyOfTheBytes) {
    UInt8 bytes[] = {1, 2, 3};
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes, 3);
    // Changes the source after the creation; data that merely pointed at the array would now begin
    // with 9.
    bytes[0] = 9;
    ASSERT_EQ(CFDataGetLength(data), 3);
    EXPECT_EQ(CFDataGetBytePtr(data)[0], 1);
    // Built from the bytes inside the data object, because the local array no longer holds the
    // original ones.
    CFDataRef same = CFDataCreate(kCFAllocatorDefault, CFDataGetBytePtr(data), 3);
    EXPECT_TRUE(CFEqual(data, same));
    CFRelease(same);
    CFRelease(data);
}

}  // namespace
