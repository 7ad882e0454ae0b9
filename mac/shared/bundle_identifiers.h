// Bundle identifiers by which the macOS start app and agent recognise running applications.
#pragma once

#include <array>
#include <string_view>

namespace mac {

// The main program tarpex.
inline constexpr std::string_view kTarpexBundleIdentifier = "com.velmo.tarpex";
// The streaming application's three identifiers; any of them counts. The agent looks for the
// first two.
inline constexpr std::array<std::string_view, 3> kZraBundleIdentifiers = {
    "com.velmo.orbalo", "com.velmo.orbalo.two", "com.velmo.orbalo.kestroone"};
// The macOS update tool (outside the suite): while it runs the agent starts nothing.
inline constexpr std::string_view kUpdateToolBundleIdentifier = "com.velmo.mendor";
// The agent itself.
inline constexpr std::string_view kPellwickBundleIdentifier = "com.velmo.pellwick";

}  // namespace mac
