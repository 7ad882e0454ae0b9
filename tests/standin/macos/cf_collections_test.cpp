// How CFArray and CFDictionary own and compare what they hold.
#include <CoreFoundation/CoreFoundation.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro_macos/inspection.h"

namespace {

// Returns a new string that the caller owns and must release, unlike a CFSTR constant. The tests
// use it where a counted object is needed.
CFStringRef text(const char* value) {
    return CFStringCreateWithCString(kCFAllocatorDefault, value, kCFStringEncodingUTF8);
}

TEST(CFDictionaryTest, TypeCallbacksRetainWhatIsStoredUntilTheDictionaryGoes) {
    CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef key = text("idVendor");
    CFStringRef value = text("5dd");
    CFDictionarySetValue(dictionary, key, value);
    // One reference is the test's own from text(), the second is the dictionary's. Releasing the
    // dictionary gives its reference back, so the counts fall from 2 to 1.
    EXPECT_EQ(CFGetRetainCount(key), 2);
    EXPECT_EQ(CFGetRetainCount(value), 2);
    CFRelease(dictionary);
    EXPECT_EQ(CFGetRetainCount(key), 1);
    EXPECT_EQ(CFGetRetainCount(value), 1);
    CFRelease(key);
    CFRelease(value);
}

TEST(CFDictionaryTest, KeysAreFoundByEqualityNotIdentity) {
    CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(dictionary, CFSTR("BSD Name"), CFSTR("disk2"));
    // A separate object with the same characters as the stored key. The standard key callbacks
    // compare with CFEqual, so the lookup succeeds where a comparison of pointers would fail.
    CFStringRef sameText = text("BSD Name");
    // Compares pointers: equal CFSTR literals are one constant object, and the dictionary returns
    // the stored object itself.
    EXPECT_EQ(CFDictionaryGetValue(dictionary, sameText), CFSTR("disk2"));
    EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("Whole")), nullptr);
    CFRelease(sameText);
    CFRelease(dictionary);
}

TEST(CFDictionaryTest, SettingAnExistingKeyReplacesAndReleasesTheOldValue) {
    // Live objects are counted relative to this value, so objects that exist before the test do
    // not disturb it.
    const long before = kestro_CFLiveObjectCount();
    CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef first = text("first");
    CFDictionarySetValue(dictionary, CFSTR("k"), first);
    // Leaves the dictionary as the sole owner, so that replacing the value below drops the last
    // reference.
    CFRelease(first);
    CFStringRef second = text("second");
    CFDictionarySetValue(dictionary, CFSTR("k"), second);
    CFRelease(second);
    EXPECT_EQ(CFDictionaryGetCount(dictionary), 1);
    // The two are the dictionary and the second string. The key is a constant and is not counted;
    // had the first string survived, the difference would be 3.
    EXPECT_EQ(kestro_CFLiveObjectCount(), before + 2) << "the first value is gone";
    CFRelease(dictionary);
    EXPECT_EQ(kestro_CFLiveObjectCount(), before);
}

TEST(CFDictionaryTest, WithoutCallbacksValuesArePlainPointers) {
    // An int is no CF object, so the dictionary must not retain, release or compare it as one.
    // Null callbacks make it store the bare pointer and match keys by address.
    static int marker = 0;
    const void* keys[] = {&marker};
    const void* values[] = {&marker};
    CFDictionaryRef dictionary =
        CFDictionaryCreate(kCFAllocatorDefault, keys, values, 1, nullptr, nullptr);
    EXPECT_EQ(CFDictionaryGetValue(dictionary, &marker), &marker);
    CFRelease(dictionary);
}

TEST(CFDictionaryTest, DictionariesWithEqualPairsAreEqual) {
    const void* keys[] = {CFSTR("a"), CFSTR("b")};
    const void* values[] = {kCFBooleanTrue, CFSTR("x")};
    // The same pairs in reverse order, each key still at the index of its value: "a" maps to true
    // and "b" to "x" in both dictionaries. Equality therefore must not depend on the order of
    // insertion.
    const void* otherKeys[] = {CFSTR("b"), CFSTR("a")};
    const void* otherValues[] = {CFSTR("x"), kCFBooleanTrue};
    CFDictionaryRef first =
        CFDictionaryCreate(kCFAllocatorDefault, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                           &kCFTypeDictionaryValueCallBacks);
    CFDictionaryRef second =
        CFDictionaryCreate(kCFAllocatorDefault, otherKeys, otherValues, 2,
                           &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    EXPECT_TRUE(CFEqual(first, second));
    CFRelease(first);
    CFRelease(second);
}

TEST(CFDictionaryTest, ApplyVisitsEveryPair) {
    const void* keys[] = {CFSTR("a"), CFSTR("b")};
    const void* values[] = {CFSTR("1"), CFSTR("2")};
    CFDictionaryRef dictionary =
        CFDictionaryCreate(kCFAllocatorDefault, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                           &kCFTypeDictionaryValueCallBacks);
    int visited = 0;
    // The callback is a plain C function pointer, so the lambda cannot capture; the counter
    // reaches it through the context argument.
    CFDictionaryApplyFunction(
        dictionary,
        [](const void* key, const void* value, void* context) {
            EXPECT_EQ(CFGetTypeID(key), CFStringGetTypeID());
            EXPECT_EQ(CFGetTypeID(value), CFStringGetTypeID());
            ++*static_cast<int*>(context);
        },
        &visited);
    EXPECT_EQ(visited, 2);
    CFRelease(dictionary);
}

TEST(CFArrayTest, KeepsOrderAndOwnsItsValues) {
    CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    CFStringRef first = text("first");
    CFArrayAppendValue(array, first);
    CFArrayAppendValue(array, CFSTR("second"));
    // The array retains the string on append, which makes 2 with the test's own reference.
    EXPECT_EQ(CFGetRetainCount(first), 2);
    ASSERT_EQ(CFArrayGetCount(array), 2);
    // The same pointer comes back, so the array holds the object and not a copy.
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 0), first);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 1), CFSTR("second"));
    CFRelease(array);
    EXPECT_EQ(CFGetRetainCount(first), 1);
    CFRelease(first);
}

TEST(CFArrayTest, ArraysWithEqualValuesInOrderAreEqual) {
    const void* values[] = {CFSTR("a"), CFSTR("b")};
    const void* reversed[] = {CFSTR("b"), CFSTR("a")};
    CFArrayRef first = CFArrayCreate(kCFAllocatorDefault, values, 2, &kCFTypeArrayCallBacks);
    CFArrayRef second = CFArrayCreate(kCFAllocatorDefault, values, 2, &kCFTypeArrayCallBacks);
    // Holds the same two values in the other order, which makes it a different array, unlike a
    // dictionary with reordered pairs.
    CFArrayRef third = CFArrayCreate(kCFAllocatorDefault, reversed, 2, &kCFTypeArrayCallBacks);
    EXPECT_TRUE(CFEqual(first, second));
    EXPECT_FALSE(CFEqual(first, third));
    for (CFArrayRef array : {first, second, third}) {
        CFRelease(array);
    }
}

TEST(CFArrayDeathTest, IndexOutsideTheArrayEndsTheProcess) {
    CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks);
    // Index 0 is already outside an empty array. The call runs in a child process whose error
    // output must match the text, so this process goes on and still has to release its array.
    EXPECT_DEATH(CFArrayGetValueAtIndex(array, 0), "out of bounds");
    CFRelease(array);
}

}  // namespace
