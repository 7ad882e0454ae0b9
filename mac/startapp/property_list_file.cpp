/*
 * Reads and edits strings at the top level of a property list through CoreFoundation. Both public
 * functions parse the whole file with readDictionary and fetch values through textOf; the
 * replacing one changes the dictionary in memory and passes it to writeAtomically. Created objects
 * are held by CfOwned, while values looked up in the dictionary are borrowed and must not outlive
 * it.
 */
#include "property_list_file.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "cf_owner.h"

namespace quillane {

namespace {

namespace fs = std::filesystem;
using mac::CfOwned;
using mac::cfOwned;

CfOwned<CFStringRef> makeString(const std::string& text) {
    return cfOwned(
        CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8));
}

// None for null and for other types, so a missing key and a number are treated alike.
std::optional<std::string> textOf(CFTypeRef value) {
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) {
        return std::nullopt;
    }
    const auto string = static_cast<CFStringRef>(value);
    // The length counts UTF-16 units, and four bytes for each are more than UTF-8 needs; one more
    // holds the terminator. "ab" gets 9 bytes and is cut back to 2 below.
    std::string text(static_cast<size_t>(CFStringGetLength(string)) * 4 + 1, '\0');
    if (!CFStringGetCString(string, text.data(), static_cast<CFIndex>(text.size()),
                            kCFStringEncodingUTF8)) {
        return std::nullopt;
    }
    text.resize(text.find('\0'));
    return text;
}

// The dictionary at the top of the file, mutable; null when there is none.
CfOwned<CFMutableDictionaryRef> readDictionary(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CfOwned<CFDataRef> data =
        cfOwned(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                             static_cast<CFIndex>(bytes.size())));
    // The mutable option is what makes the cast to a mutable dictionary below valid.
    CfOwned<CFPropertyListRef> list = cfOwned(
        CFPropertyListCreateWithData(kCFAllocatorDefault, data.get(),
                                     kCFPropertyListMutableContainersAndLeaves, nullptr, nullptr));
    if (!list || CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) {
        return nullptr;
    }
    return CfOwned<CFMutableDictionaryRef>(
        static_cast<CFMutableDictionaryRef>(const_cast<void*>(list.release())));
}

bool writeAtomically(const fs::path& file, CFPropertyListRef list) {
    // The output is XML, whatever format was read.
    CfOwned<CFDataRef> data = cfOwned(CFPropertyListCreateData(
        kCFAllocatorDefault, list, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!data) {
        return false;
    }
    // Next to the target, so the rename stays on one volume and swaps the file in a single step.
    const fs::path beside = file.string() + ".new";
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                  CFDataGetLength(data.get()));
        // On a failed write the partial file is removed and the target stays as it was.
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(beside, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(beside, file, error);
    return !error;
}

}  // namespace

std::optional<std::string> readPropertyListString(const fs::path& file, const std::string& key) {
    const auto dictionary = readDictionary(file);
    if (!dictionary) {
        return std::nullopt;
    }
    return textOf(CFDictionaryGetValue(dictionary.get(), makeString(key).get()));
}

bool replaceInPropertyListStrings(const fs::path& file, const std::vector<std::string>& keys,
                                  const std::string& from, const std::string& to) {
    const auto dictionary = readDictionary(file);
    if (!dictionary) {
        return false;
    }
    for (const std::string& key : keys) {
        const auto name = makeString(key);
        auto text = textOf(CFDictionaryGetValue(dictionary.get(), name.get()));
        if (!text) {
            continue;
        }
        // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop:
        // "a" to "aa" continues at 2. An empty `from` would match everywhere and is skipped.
        for (size_t at = text->find(from); !from.empty() && at != std::string::npos;
             at = text->find(from, at + to.size())) {
            text->replace(at, from.size(), to);
        }
        CFDictionarySetValue(dictionary.get(), name.get(), makeString(*text).get());
    }
    // The file is rewritten even when no key held a match.
    return writeAtomically(file, dictionary.get());
}

}  // namespace quillane
