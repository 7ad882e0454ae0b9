// CF strings inside the stand-in: immutable UTF-8 text.
#pragma once

#include <CoreFoundation/CFString.h>

#include <string>
#include <string_view>

#include "cf_object.h"

namespace kestro::cf {

class String final : public Object {
  public:
    static CFTypeID typeId();
    explicit String(std::string text) : Object(typeId()), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    bool equals(const Object& other) const override {
        return text_ == static_cast<const String&>(other).text_;
    }

  private:
    const std::string text_;
};

// A new string owned by the caller; `text` must be valid UTF-8.
CFStringRef createString(std::string text);

// The UTF-8 text of a string reference; ends the process for a NULL or mistyped reference.
const std::string& textOf(CFStringRef string, const char* call);

}  // namespace kestro::cf
