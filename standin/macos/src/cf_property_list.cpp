// XML property lists: a reader for the plist document type (dict, array, string, integer, real,
// true, false) and the writer of the same subset, with keys in sorted order as CoreFoundation
// writes them.
#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cf_string.h"
#include "text_encoding.h"

namespace kestro::cf {

namespace {

// Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
constexpr int kDeepestNesting = 64;

// Owns one reference of a parsed value while the parse goes on.
struct Owned {
    // Null means that there is nothing to release.
    CFTypeRef ref = nullptr;
    Owned() = default;
    explicit Owned(CFTypeRef value) : ref(value) {}
    // Empties the source, so only one Owned releases the reference. Declaring the move also rules
    // out copies, which would release it twice.
    Owned(Owned&& other) noexcept : ref(std::exchange(other.ref, nullptr)) {}
    // The old reference goes to the other object, whose destructor releases it.
    Owned& operator=(Owned&& other) noexcept {
        std::swap(ref, other.ref);
        return *this;
    }
    ~Owned() {
        if (ref != nullptr) {
            CFRelease(ref);
        }
    }
    // Hands the reference to the caller; the destructor then has nothing left to release.
    CFTypeRef take() { return std::exchange(ref, nullptr); }
};

// Recursive descent with one cursor, position_. tag and characters move it past what they read,
// value picks the handler by element name, and dictionary and array call value again for their
// items. A failure at any depth returns none all the way up, and the Owned locals release whatever
// was built so far.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The one value of the <plist> element, or none for a malformed document.
    std::optional<Owned> document() {
        skipProlog();
        const auto open = tag();
        if (!open || open->name != "plist" || open->closing) {
            return std::nullopt;
        }
        std::optional<Owned> root;
        // An empty <plist/> leaves root unset and is refused by the test further down, as is text
        // left over after the closing tag.
        if (!open->empty) {
            root = value(0);
            const auto close = tag();
            if (!root || !close || close->name != "plist" || !close->closing) {
                return std::nullopt;
            }
        }
        skipMisc();
        if (position_ != text_.size() || !root) {
            return std::nullopt;
        }
        return root;
    }

  private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool empty = false;  // <name/>
    };

    // Comments and white space between elements.
    void skipMisc() {
        for (;;) {
            // The cast keeps bytes above 127 from reaching isspace as negative values, for which
            // it is undefined.
            while (position_ < text_.size() &&
                   std::isspace(static_cast<unsigned char>(text_[position_]))) {
                ++position_;
            }
            if (text_.substr(position_).starts_with("<!--")) {
                // The search starts after the four opening characters, so their dashes cannot
                // count as part of the end mark. An unclosed comment swallows the rest of the
                // text.
                const size_t end = text_.find("-->", position_ + 4);
                position_ = end == std::string_view::npos ? text_.size() : end + 3;
                continue;
            }
            return;
        }
    }

    // The XML declaration, the document type and comments before the root element.
    void skipProlog() {
        for (;;) {
            skipMisc();
            const std::string_view rest = text_.substr(position_);
            if (rest.starts_with("<?") || rest.starts_with("<!DOCTYPE")) {
                // The XML declaration ends in "?>" and the document type in ">", so one search for
                // '>' serves both.
                const size_t end = text_.find('>', position_);
                position_ = end == std::string_view::npos ? text_.size() : end + 1;
                continue;
            }
            return;
        }
    }

    // The next tag after white space and comments; none when the next thing is not a tag.
    std::optional<Tag> tag() {
        skipMisc();
        if (position_ >= text_.size() || text_[position_] != '<') {
            return std::nullopt;
        }
        const size_t end = text_.find('>', position_);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        // The text between the angle brackets: "/dict" for a closing tag, "true/" for an empty
        // one. The slashes are taken off before the name is cut out.
        std::string_view inner = text_.substr(position_ + 1, end - position_ - 1);
        position_ = end + 1;
        Tag result;
        if (inner.starts_with('/')) {
            result.closing = true;
            inner.remove_prefix(1);
        }
        if (inner.ends_with('/')) {
            result.empty = true;
            inner.remove_suffix(1);
        }
        // Attributes (<plist version="1.0">) are not needed by any value.
        const size_t nameEnd = inner.find_first_of(" \t\r\n");
        // Without white space nameEnd is npos and substr keeps everything. For <true /> the inner
        // text is "true " once the slash is gone, and the cut leaves "true".
        result.name = std::string(inner.substr(0, nameEnd));
        return result;
    }

    // Character data up to the closing tag `name`, with entities replaced; none when malformed.
    std::optional<std::string> characters(const std::string& name) {
        // Called with the cursor just behind the opening tag. The closing tag must match to the
        // letter, and white space inside the text is kept.
        const std::string close = "</" + name + ">";
        const size_t end = text_.find(close, position_);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view raw = text_.substr(position_, end - position_);
        position_ = end + close.size();
        // A '<' before the closing tag means a nested element, a comment or a CDATA section, and
        // none of these is accepted inside text.
        if (raw.find('<') != std::string_view::npos) {
            return std::nullopt;
        }
        return unescape(raw);
    }

    // A single pass that does not look at its own output, so "&amp;lt;" becomes "&lt;" and is not
    // decoded a second time. An unknown entity or a lone '&' makes the text malformed.
    static std::optional<std::string> unescape(std::string_view raw) {
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        for (size_t at = 0; at < raw.size();) {
            if (raw[at] != '&') {
                out += raw[at++];
                continue;
            }
            bool known = false;
            for (const auto& [entity, character] : kEntities) {
                if (raw.substr(at).starts_with(entity)) {
                    out += character;
                    at += entity.size();
                    known = true;
                    break;
                }
            }
            if (known) {
                continue;
            }
            const size_t end = raw.find(';', at);
            if (end == std::string_view::npos || !raw.substr(at).starts_with("&#")) {
                return std::nullopt;
            }
            // Skips "&#" and stops before ';'. "&#65;" gives "65", read as decimal, and "&#x41;"
            // gives "x41", read as hexadecimal after the x; both produce 'A'.
            const std::string digits(raw.substr(at + 2, end - at - 2));
            char* stop = nullptr;
            const unsigned long code = digits.starts_with('x')
                                           ? std::strtoul(digits.c_str() + 1, &stop, 16)
                                           : std::strtoul(digits.c_str(), &stop, 10);
            // stop must have reached the end, so "6z" is refused. The zero test also catches
            // "&#x;", where there is no digit to convert. 0x10FFFF is the last Unicode code point.
            if (digits.empty() || *stop != '\0' || code == 0 || code > 0x10FFFF) {
                return std::nullopt;
            }
            appendUtf8(out, static_cast<char32_t>(code));
            at = end + 1;
        }
        return out;
    }

    std::optional<Owned> value(int depth) {
        const auto open = tag();
        // The root has depth 0 and each dict or array adds one, so a value at depth 64 is still
        // read, and one at depth 65 fails the whole document.
        if (!open || open->closing || depth > kDeepestNesting) {
            return std::nullopt;
        }
        const std::string& name = open->name;
        if (name == "true" || name == "false") {
            // Accepts both <true/> and <true></true>, but no text in between.
            if (!open->empty && !closes(name)) {
                return std::nullopt;
            }
            // The retain pairs with the release in Owned, so constants are handled like newly
            // created objects.
            return Owned(CFRetain(name == "true" ? kCFBooleanTrue : kCFBooleanFalse));
        }
        if (name == "dict") {
            return dictionary(*open, depth);
        }
        if (name == "array") {
            return array(*open, depth);
        }
        std::string text;
        // For an empty element such as <string/> the text stays empty: a valid string, but refused
        // for integer and real below.
        if (!open->empty) {
            auto content = characters(name);
            if (!content) {
                return std::nullopt;
            }
            text = std::move(*content);
        }
        if (name == "string") {
            return Owned(createString(std::move(text)));
        }
        if (name == "integer") {
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE
            // would otherwise reject a good number.
            errno = 0;
            const long long number = std::strtoll(text.c_str(), &end, 10);
            // The empty test is needed because strtoll returns 0 for "" with end already at the
            // terminator. "12a" stops at 'a' and is refused, and a value outside 64 bits is
            // refused through ERANGE.
            if (text.empty() || *end != '\0' || errno == ERANGE) {
                return std::nullopt;
            }
            const SInt64 value = number;
            return Owned(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &value));
        }
        if (name == "real") {
            char* end = nullptr;
            const double number = std::strtod(text.c_str(), &end);
            // The whole text has to be consumed: "2.5e3" gives 2500, while "2.5x" is refused.
            if (text.empty() || *end != '\0') {
                return std::nullopt;
            }
            return Owned(CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, &number));
        }
        return std::nullopt;  // data, date and unknown elements are not read
    }

    // Consumes the next tag even when it does not match; the caller then gives up the document, so
    // the cursor need not go back.
    bool closes(const std::string& name) {
        const auto close = tag();
        return close && close->closing && close->name == name;
    }

    std::optional<Owned> dictionary(const Tag& open, int depth) {
        Owned result(CFDictionaryCreateMutable(kCFAllocatorDefault, 0,
                                               &kCFTypeDictionaryKeyCallBacks,
                                               &kCFTypeDictionaryValueCallBacks));
        if (open.empty) {
            return result;
        }
        for (;;) {
            const auto next = tag();
            if (!next) {
                return std::nullopt;
            }
            if (next->closing) {
                return next->name == "dict" ? std::optional<Owned>(std::move(result))
                                            : std::nullopt;
            }
            // Items come strictly as a key followed by its value. <key/> is refused, while
            // <key></key> gives an empty key.
            if (next->name != "key" || next->empty) {
                return std::nullopt;
            }
            auto key = characters("key");
            if (!key) {
                return std::nullopt;
            }
            auto item = value(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            // The dictionary takes its own references to key and value, so both Owned objects
            // release theirs at the end of each round. If a key repeats, the later value replaces
            // the earlier one.
            Owned keyString(createString(std::move(*key)));
            CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(const_cast<void*>(result.ref)),
                                 keyString.ref, item->ref);
        }
    }

    std::optional<Owned> array(const Tag& open, int depth) {
        Owned result(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
        if (open.empty) {
            return result;
        }
        for (;;) {
            // The next tag is either the end of the array or the start of an item, and value must
            // read an item's tag itself. The position is kept so the cursor can go back.
            const size_t before = position_;
            const auto next = tag();
            if (!next) {
                return std::nullopt;
            }
            if (next->closing) {
                return next->name == "array" ? std::optional<Owned>(std::move(result))
                                             : std::nullopt;
            }
            position_ = before;  // the tag opens the next item
            auto item = value(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            // The array retains the item, and the local Owned then releases its own reference,
            // leaving the array as owner.
            CFArrayAppendValue(static_cast<CFMutableArrayRef>(const_cast<void*>(result.ref)),
                               item->ref);
        }
    }

    std::string_view text_;
    size_t position_ = 0;
};

// Works character by character, so an '&' it has just written is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Quotes can stay, since the result is used only as element text.
std::string escape(const std::string& text) {
    std::string out;
    for (const char character : text) {
        switch (character) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += character;
        }
    }
    return out;
}

// Appends the XML for a value to out, recursing through arrays and dictionaries with one more tab
// per level. On false, out holds a partial document that the caller must discard.
class Writer {
  public:
    bool write(CFTypeRef value, int depth) {
        const std::string indent(static_cast<size_t>(depth), '\t');
        const CFTypeID type = CFGetTypeID(value);
        if (type == CFStringGetTypeID()) {
            out += indent + "<string>" +
                   escape(textOf(static_cast<CFStringRef>(value), "CFPropertyListCreateData")) +
                   "</string>\n";
        } else if (type == CFBooleanGetTypeID()) {
            out += indent + (CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "<true/>\n"
                                                                                 : "<false/>\n");
        } else if (type == CFNumberGetTypeID()) {
            writeNumber(static_cast<CFNumberRef>(value), indent);
        } else if (type == CFDictionaryGetTypeID()) {
            return writeDictionary(static_cast<CFDictionaryRef>(value), depth);
        } else if (type == CFArrayGetTypeID()) {
            const auto array = static_cast<CFArrayRef>(value);
            out += indent + "<array>\n";
            for (CFIndex at = 0; at < CFArrayGetCount(array); ++at) {
                if (!write(CFArrayGetValueAtIndex(array, at), depth + 1)) {
                    return false;
                }
            }
            out += indent + "</array>\n";
        } else {
            // Any other type, data for example, fails the whole write.
            return false;
        }
        return true;
    }

    // Public because the caller puts the document header in first and the closing tag in last.
    std::string out;

  private:
    void writeNumber(CFNumberRef number, const std::string& indent) {
        SInt64 whole = 0;
        Float64 real = 0;
        // Both results are ignored, because the comparison below decides whether the integer form
        // represents the number.
        CFNumberGetValue(number, kCFNumberSInt64Type, &whole);
        CFNumberGetValue(number, kCFNumberFloat64Type, &real);
        // 42 gives 42 and 42.0 and is written as an integer, as is a real 2.0; 2.5 gives 2 and 2.5
        // and is written as a real. Printing whole keeps all digits of large integers:
        // 9007199254740993 rounds as a double on both sides, yet appears in full.
        if (static_cast<Float64>(whole) == real) {
            out += indent + "<integer>" + std::to_string(whole) + "</integer>\n";
        } else {
            char text[64];
            // Seventeen significant digits are enough to read the same double back; 0.1 appears as
            // 0.10000000000000001.
            std::snprintf(text, sizeof text, "%.17g", real);
            out += indent + "<real>" + text + "</real>\n";
        }
    }

    bool writeDictionary(CFDictionaryRef dictionary, int depth) {
        std::vector<std::pair<std::string, CFTypeRef>> items;
        bool keysAreStrings = true;
        struct Context {
            std::vector<std::pair<std::string, CFTypeRef>>* items;
            bool* keysAreStrings;
        } context{&items, &keysAreStrings};
        // The lambda captures nothing, so it converts to the C function pointer, and its state
        // travels through the context pointer. The collected values are borrowed and rely on the
        // dictionary staying alive and unchanged during the write.
        CFDictionaryApplyFunction(
            dictionary,
            [](const void* key, const void* item, void* raw) {
                auto& collect = *static_cast<Context*>(raw);
                // The applier cannot stop the walk, so a key that is not a string only sets the
                // flag, and the write fails afterwards.
                if (CFGetTypeID(key) != CFStringGetTypeID()) {
                    *collect.keysAreStrings = false;
                    return;
                }
                collect.items->emplace_back(
                    textOf(static_cast<CFStringRef>(key), "CFPropertyListCreateData"), item);
            },
            &context);
        if (!keysAreStrings) {
            return false;
        }
        // Compares bytes, so "B" sorts before "a". The output therefore does not depend on the
        // order in which keys were inserted.
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::string indent(static_cast<size_t>(depth), '\t');
        out += indent + "<dict>\n";
        for (const auto& [key, item] : items) {
            out += indent + "\t<key>" + escape(key) + "</key>\n";
            if (!write(item, depth + 1)) {
                return false;
            }
        }
        out += indent + "</dict>\n";
        return true;
    }
};

}  // namespace

}  // namespace kestro::cf

extern "C" {

CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags,
                                               CFPropertyListFormat* format, CFErrorRef* error) {
    // Cleared on entry and not set again, so a failure shows only as the null result.
    if (error != nullptr) {
        *error = nullptr;
    }
    if (data == nullptr) {
        return nullptr;
    }
    // A view of the data object's own bytes, not a copy, so data must stay alive until the parse
    // is done.
    const std::string_view text(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                                static_cast<size_t>(CFDataGetLength(data)));
    auto root = kestro::cf::Reader(text).document();
    if (!root) {
        return nullptr;
    }
    if (format != nullptr) {
        *format = kCFPropertyListXMLFormat_v1_0;
    }
    // Without take, the Owned would release the value on return; this way the caller receives the
    // reference and must release it.
    return root->take();
}

CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef propertyList,
                                   CFPropertyListFormat format, CFOptionFlags, CFErrorRef* error) {
    if (error != nullptr) {
        *error = nullptr;
    }
    // XML is the one format written; a request for another gives null before any work is done.
    if (propertyList == nullptr || format != kCFPropertyListXMLFormat_v1_0) {
        return nullptr;
    }
    kestro::cf::Writer writer;
    writer.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // A value that cannot be written gives null, and the partial text goes away with the writer.
    if (!writer.write(propertyList, 0)) {
        return nullptr;
    }
    writer.out += "</plist>\n";
    // CFDataCreate copies the bytes, so the result does not depend on the writer's string.
    return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(writer.out.data()),
                        static_cast<CFIndex>(writer.out.size()));
}

}  // extern "C"
