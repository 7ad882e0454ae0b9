/*
 * CF strings over a std::string, converted from and to the caller's encoding only as text enters
 * or leaves. Created strings belong to the caller, whereas constants are shared through a
 * process-wide table, one object per text.
 */
#include "cf_string.h"

#include <cstring>
#include <map>
#include <mutex>

#include "text_encoding.h"

namespace kestro::cf {

CFTypeID String::typeId() {
    static const CFTypeID id = registerType();
    return id;
}

CFStringRef createString(std::string text) {
    return refOf<CFStringRef>(new String(std::move(text)));
}

// Hands out a reference, not a copy, so the string must stay alive while it is used.
const std::string& textOf(CFStringRef string, const char* call) {
    return expect<String>(string, call).text();
}

}  // namespace kestro::cf

using namespace kestro::cf;

extern "C" {

CFTypeID CFStringGetTypeID(void) {
    return String::typeId();
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding encoding) {
    if (cStr == nullptr) {
        return nullptr;
    }
    std::optional<std::string> text = decodeText(cStr, encoding);
    return text ? createString(std::move(*text)) : nullptr;
}

CFIndex CFStringGetLength(CFStringRef theString) {
    return utf16Length(textOf(theString, "CFStringGetLength"));
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
    const std::string& text = textOf(theString, "CFStringGetCString");
    if (buffer == nullptr || bufferSize <= 0) {
        return false;
    }
    const std::optional<std::string> bytes = encodeText(text, encoding);
    // The terminator needs a byte too: "abc" in a one-byte encoding fits a buffer of 4 but not of
    // 3. A failure leaves an empty string, which is why sizes below 1 are turned away earlier.
    if (!bytes || bytes->size() >= static_cast<size_t>(bufferSize)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, bytes->c_str(), bytes->size() + 1);
    return true;
}

CFStringEncoding CFStringGetSystemEncoding(void) {
    return kCFStringEncodingMacRoman;
}

// Equal texts yield the same object. Function-local statics let other files call this from their
// own static initialisers, whatever the initialisation order.
CFStringRef kestroCFStringMakeConstant(const char* cStr) {
    // Never destroyed: constants stay valid during and after static destruction.
    static auto* mutex = new std::mutex;
    static auto* constants = new std::map<std::string, const String*, std::less<>>;
    std::lock_guard lock(*mutex);
    auto found = constants->find(std::string_view(cStr));
    if (found == constants->end()) {
        auto* string = new String(cStr);
        // The table keeps handing out this pointer, so a caller's release must not destroy the
        // string.
        string->makeImmortal();
        found = constants->emplace(cStr, string).first;
    }
    return refOf<CFStringRef>(found->second);
}

}  // extern "C"
