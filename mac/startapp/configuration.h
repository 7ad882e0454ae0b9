// The start app's configuration file zra.ini: one "key=value" pair a line.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace quillane {

using Configuration = std::map<std::string, std::string>;

// Every line split at its first "=": the text before is the key, the text after the value,
// both unchanged (spaces stay) except for a carriage return at the end of the value, which a
// file written on another system leaves there. A line without "=" is skipped with a log; a
// later line overwrites an earlier key.
Configuration parseConfiguration(const std::string& text);

// A key's value; none when missing.
std::optional<std::string> configurationValue(const Configuration& configuration,
                                              const std::string& key);

}  // namespace quillane
