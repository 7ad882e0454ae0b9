// Windows command lines: one text that the started program splits into its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestro::win32 {

// Splits a command line as the C runtime of a Windows program does: the program name ends at
// the first blank or, when it starts with a double quote, at the next double quote; the other
// arguments are separated by blanks and tabs, double quotes group, 2n backslashes before a
// double quote stand for n backslashes (the quote then groups), 2n+1 for n backslashes and a
// literal quote, and "" inside a quoted part is a literal quote.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

}  // namespace kestro::win32
