/*
 * Cuts the text into lines and stores the pairs in a map, from which configurationValue returns
 * copies.
 */
#include "configuration.h"

#include "program_log.h"

namespace quillane {

Configuration parseConfiguration(const std::string& text) {
    Configuration configuration;
    size_t start = 0;
    // With <= a final newline yields one more, empty line, which is logged and skipped: "a=b\n"
    // runs with start 0 and 4, then stops at 5.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            mac::programLog("string does not contain \"=\" ");
            continue;
        }
        std::string value = line.substr(equals + 1);
        if (!value.empty() && value.back() == '\r') {
            value.pop_back();
        }
        configuration[line.substr(0, equals)] = std::move(value);
    }
    return configuration;
}

// A line "a=" gives an empty string here, not none.
std::optional<std::string> configurationValue(const Configuration& configuration,
                                              const std::string& key) {
    const auto found = configuration.find(key);
    if (found == configuration.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace quillane
