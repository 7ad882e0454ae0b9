// Property-list files of the agent installation, read and written as property lists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

// The string `key` of the dictionary in the property-list file; none when the file cannot be
// read, is no property list, or has no such string.
std::optional<std::string> readPropertyListString(const std::filesystem::path& file,
                                                  const std::string& key);

// In each of `keys` that holds a string, every occurrence of `from` is replaced by `to`; the
// list is written back atomically (beside, then renamed over). False when it cannot be read
// or written.
bool replaceInPropertyListStrings(const std::filesystem::path& file,
                                  const std::vector<std::string>& keys, const std::string& from,
                                  const std::string& to);

}  // namespace quillane
