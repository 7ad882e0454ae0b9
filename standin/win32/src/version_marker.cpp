/*
 * Finds the marker word in the leading part of a file and parses the rest of that line into
 * translation pairs and named strings. The line is split at white space into words, and each word
 * at its first equals sign. One malformed word rejects the whole line, and no later marker is
 * tried in its place.
 */
#include "version_marker.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace kestro::win32 {

namespace {

constexpr std::string_view kMarker = "KESTRO-VERSIONINFO ";
// Stand-in executables are small; a larger file is not read whole.
constexpr std::streamsize kLargestFile = 16 << 20;

std::optional<uint16_t> parseHex4(std::string_view text) {
    // from_chars accepts fewer digits and stops quietly at the first character that is no digit,
    // hence the checks of length and end: "4b0" fails the first and "04g0" the second.
    uint16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 4 || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::pair<uint16_t, uint16_t>> parseTranslation(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto language = parseHex4(text.substr(0, colon));
    const auto codePage = parseHex4(text.substr(colon + 1));
    if (!language || !codePage) {
        return std::nullopt;
    }
    return std::pair{*language, *codePage};
}

std::optional<VersionMarker> parseMarkerLine(std::string_view line) {
    // A marker with nothing after it gives an empty result, not a failure. A value cannot contain
    // spaces, but it may be empty or contain further equals signs.
    VersionMarker marker;
    std::istringstream words{std::string(line)};
    std::string word;
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0) {
            return std::nullopt;
        }
        const std::string name = word.substr(0, equals);
        const std::string value = word.substr(equals + 1);
        if (name == "Translation") {
            const auto translation = parseTranslation(value);
            if (!translation) {
                return std::nullopt;
            }
            marker.translations.push_back(*translation);
        } else {
            marker.strings.emplace_back(name, value);
        }
    }
    return marker;
}

}  // namespace

std::optional<VersionMarker> readVersionMarker(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    // The size means nothing when file_size has failed, so the error is checked before the size is
    // used.
    if (error || !in) {
        return std::nullopt;
    }
    std::string content(static_cast<size_t>(std::min<uintmax_t>(size, kLargestFile)), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Fewer bytes than the size promised may arrive; the unread zero bytes are cut off.
    content.resize(static_cast<size_t>(in.gcount()));
    const size_t at = content.find(kMarker);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const size_t start = at + kMarker.size();
    // A carriage return or a newline ends the line; with neither, it runs to the end of what was
    // read.
    const size_t end = content.find_first_of("\r\n", start);
    return parseMarkerLine(std::string_view(content).substr(
        start, end == std::string::npos ? std::string::npos : end - start));
}

}  // namespace kestro::win32
