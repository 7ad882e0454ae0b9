/*
 * Scans source text in two passes. lex() first blanks comments and literals while keeping line
 * ends, so that a name inside a string or comment cannot match and line numbers still agree with
 * the source. linuxOnlyUses() then walks the blanked code line by line, keeping a stack of open
 * conditional blocks that decides whether a name or header found there is guarded. String literals
 * come last: they were set aside by lex() and are judged as paths, using a per-line record of
 * which lines were inside a Linux-only branch.
 */
#include "linux_only_scan.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestro::test {

namespace {

// Calls, flags and types of Linux that macOS does not have, each between spaces.
constexpr std::string_view kNames =
    " SOCK_CLOEXEC SOCK_NONBLOCK MSG_NOSIGNAL accept4 SO_PEERCRED"                 // sockets
    " pipe2 dup3 ppoll eventfd signalfd memfd_create prctl"                        // descriptors
    " O_PATH O_TMPFILE O_DIRECT O_NOATIME renameat2 statx"                         // files
    " copy_file_range fallocate mremap"                                            // contents
    " sched_setaffinity gettid pthread_condattr_setclock pthread_mutex_timedlock"  // threads
    " pthread_cond_clockwait pthread_timedjoin_np pthread_tryjoin_np sem_timedwait"
    " CLOCK_BOOTTIME ";
// Families of them.
constexpr std::array<std::string_view, 5> kNamePrefixes = {"epoll_", "inotify_", "timerfd_",
                                                           "eventfd_", "signalfd_"};
// Compared whole with the text between the angle brackets, so "sys/epoll.h" matches and "epoll.h"
// does not.
constexpr std::array<std::string_view, 13> kHeaders = {
    "sys/epoll.h", "sys/inotify.h", "sys/eventfd.h",  "sys/timerfd.h", "sys/signalfd.h",
    "sys/prctl.h", "sys/sysinfo.h", "sys/sendfile.h", "sys/vfs.h",     "sys/statfs.h",
    "mntent.h",    "features.h",    "malloc.h"};
// The slash belongs to the prefix: "linux/futex.h" matches, a header called "linuxfoo.h" does not.
constexpr std::string_view kHeaderFolder = "linux/";
// Linux's own file systems.
constexpr std::array<std::string_view, 3> kPaths = {"/proc", "/sys", "/dev/shm"};

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool isIdentifierCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The name is searched with a space on both sides, so only a whole entry matches: "dup3" is found,
// "dup" is not. For this every entry in kNames, the first and last included, needs a space before
// and after it.
bool isLinuxOnlyName(std::string_view name) {
    return kNames.find(" " + std::string(name) + " ") != std::string_view::npos ||
           std::any_of(kNamePrefixes.begin(), kNamePrefixes.end(),
                       [&](std::string_view prefix) { return name.starts_with(prefix); });
}

bool isLinuxOnlyHeader(std::string_view header) {
    return header.starts_with(kHeaderFolder) ||
           std::find(kHeaders.begin(), kHeaders.end(), header) != kHeaders.end();
}

// A path literal that names one of them or a file in one.
bool isLinuxOnlyPath(std::string_view literal) {
    // The character after the prefix must be a slash or the end of the literal: "/proc" and
    // "/proc/self" match, "/process" does not, because its sixth character is "e".
    return std::any_of(kPaths.begin(), kPaths.end(), [&](std::string_view path) {
        return literal.starts_with(path) &&
               (literal.size() == path.size() || literal[path.size()] == '/');
    });
}

struct Literal {
    // The line on which the literal opens, even when a raw string runs over several.
    int line;
    std::string text;
};

// The source with comments and the contents of string and character literals blanked (line
// ends kept), and the string literals on their own.
struct Lexed {
    // Has the same length and the same line ends as the source, so a line number counted here is
    // also one in the source.
    std::string code;
    std::vector<Literal> literals;
};

// Whether the quote at `at` opens a raw string: R, u8R, uR, UR or LR just before it.
bool opensRawString(std::string_view source, size_t at) {
    if (at == 0 || source[at - 1] != 'R') {
        return false;
    }
    size_t start = at - 1;
    // Walks back over the whole identifier that ends in R, so that a macro name such as FOOR
    // before a quote leaves the prefix "FOO" and is not taken for a raw string.
    while (start > 0 && isIdentifierCharacter(source[start - 1])) {
        --start;
    }
    const std::string_view prefix = source.substr(start, at - 1 - start);
    return prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
}

// Goes through the source once, choosing at each position between comment, raw string, ordinary
// literal and plain code. The order of the tests matters: raw strings are tried before ordinary
// ones, since backslashes and quotes inside them have no special meaning. Input that ends inside a
// comment or literal is treated as if that ran to the end.
Lexed lex(std::string_view source) {
    Lexed lexed;
    std::string& code = lexed.code;
    code.reserve(source.size());
    int line = 1;
    // Copies source[from, to) blanked, keeping its line ends.
    const auto blank = [&](size_t from, size_t to) {
        for (size_t at = from; at < to && at < source.size(); ++at) {
            code += source[at] == '\n' ? '\n' : ' ';
            line += source[at] == '\n' ? 1 : 0;
        }
    };
    size_t at = 0;
    while (at < source.size()) {
        const char c = source[at];
        const char next = at + 1 < source.size() ? source[at + 1] : '\0';
        if (c == '/' && next == '/') {
            const size_t end = source.find('\n', at);
            // Stops before the line end, which the next round copies as ordinary code.
            blank(at, end == std::string_view::npos ? source.size() : end);
            at = end == std::string_view::npos ? source.size() : end;
        } else if (c == '/' && next == '*') {
            const size_t end = source.find("*/", at + 2);
            const size_t stop = end == std::string_view::npos ? source.size() : end + 2;
            blank(at, stop);
            at = stop;
        } else if (c == '"' && opensRawString(source, at)) {
            const size_t open = source.find('(', at);
            // The text between the quote and the parenthesis is the delimiter. For R"x(a)"b)x" the
            // closing text is )x", so the )" in the middle does not end the string.
            const std::string close =
                ")" + std::string(source.substr(at + 1, open - at - 1)) + "\"";
            const size_t end = open == std::string_view::npos ? open : source.find(close, open);
            const size_t stop = end == std::string_view::npos ? source.size() : end + close.size();
            if (open != std::string_view::npos) {
                // Recorded before blank() runs, because blank() moves the line count on past the
                // literal.
                lexed.literals.push_back(
                    {line, std::string(source.substr(open + 1, std::min(end, stop) - open - 1))});
            }
            blank(at, stop);
            at = stop;
        } else if (c == '"' ||
                   (c == '\'' &&
                    (at == 0 || !std::isdigit(static_cast<unsigned char>(source[at - 1]))))) {
            // A single quote straight after a digit does not come here, since it separates digits
            // as in 1'000 and opens nothing. A line end also stops the literal, so an unclosed
            // quote cannot swallow the lines below it.
            size_t end = at + 1;
            while (end < source.size() && source[end] != c && source[end] != '\n') {
                // A backslash takes the next character with it, so an escaped quote does not close
                // the literal. At the end of the source this can step one past it, hence the min
                // below.
                end += source[end] == '\\' ? 2 : 1;
            }
            end = std::min(end, source.size());
            if (c == '"') {
                lexed.literals.push_back({line, std::string(source.substr(at + 1, end - at - 1))});
            }
            // Takes in the closing quote, or the line end that stopped the literal, which blank()
            // keeps and counts.
            blank(at, end + 1);
            at = end + 1;
        } else {
            code += c;
            line += c == '\n' ? 1 : 0;
            ++at;
        }
    }
    return lexed;
}

// One open "#if" block: the name whose definition its current branch depends on (empty when
// none), and whether the branch is the one where the name is defined.
struct Condition {
    std::string name;
    bool whereDefined = false;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// "defined(X)", "defined X", "!defined(X)", "! defined X": X and whether it must be defined.
Condition definedTest(std::string_view expression) {
    expression = trimmed(expression);
    bool negated = false;
    if (expression.starts_with('!')) {
        negated = true;
        expression = trimmed(expression.substr(1));
    }
    if (!expression.starts_with("defined")) {
        return {};
    }
    expression = trimmed(expression.substr(std::string_view("defined").size()));
    const bool parenthesised = expression.starts_with('(');
    if (parenthesised) {
        // Of "defined(A) && defined(B)" this strips only the outermost parentheses, leaving "A) &&
        // defined(B", which the identifier check below rejects. Compound tests therefore guard
        // nothing.
        if (!expression.ends_with(')')) {
            return {};
        }
        expression = trimmed(expression.substr(1, expression.size() - 2));
    }
    if (expression.empty() ||
        !std::all_of(expression.begin(), expression.end(), isIdentifierCharacter)) {
        return {};
    }
    return {std::string(expression), !negated};
}

// One enclosing block is enough, at whatever depth. A tested name guards only itself, whereas
// __linux__ guards everything.
bool isGuarded(const std::vector<Condition>& conditions, std::string_view name) {
    return std::any_of(conditions.begin(), conditions.end(), [&](const Condition& condition) {
        return condition.whereDefined && (condition.name == name || condition.name == "__linux__");
    });
}

// Applies a conditional directive to the open blocks; false for any other directive.
bool applyConditional(std::string_view keyword, std::string_view rest,
                      std::vector<Condition>& conditions) {
    if (keyword == "ifdef" || keyword == "ifndef") {
        conditions.push_back({std::string(trimmed(rest)), keyword == "ifdef"});
    } else if (keyword == "if") {
        // A test that is not understood still pushes an empty condition, so that its "#endif"
        // removes this entry and not that of an outer block.
        conditions.push_back(definedTest(rest));
    } else if (keyword == "elif" || keyword == "elifdef" || keyword == "elifndef") {
        if (!conditions.empty()) {
            // Forgets the name for the rest of the block, so an "#else" after an "#elif" guards
            // nothing either.
            conditions.back() = {};
        }
    } else if (keyword == "else") {
        if (!conditions.empty()) {
            // Turns "#ifndef X" into the branch where X is defined. On an empty condition the flip
            // has no effect, as an empty name equals no word that is looked up.
            conditions.back().whereDefined = !conditions.back().whereDefined;
        }
    } else if (keyword == "endif") {
        if (!conditions.empty()) {
            conditions.pop_back();
        }
    } else {
        return false;
    }
    return true;
}

void findNames(std::string_view text, int line, const std::vector<Condition>& conditions,
               std::vector<LinuxOnlyUse>& uses) {
    size_t at = 0;
    while (at < text.size()) {
        if (!isIdentifierCharacter(text[at])) {
            ++at;
            continue;
        }
        // Takes the longest run of identifier characters, so "my_accept4" is one word and does not
        // count as accept4.
        size_t end = at;
        while (end < text.size() && isIdentifierCharacter(text[end])) {
            ++end;
        }
        const std::string_view word = text.substr(at, end - at);
        // Numbers (0x1F, 10ull) are no names.
        if (!std::isdigit(static_cast<unsigned char>(word.front())) && isLinuxOnlyName(word) &&
            !isGuarded(conditions, word)) {
            uses.push_back({line, std::string(word)});
        }
        at = end;
    }
}

}  // namespace

std::vector<LinuxOnlyUse> linuxOnlyUses(std::string_view source) {
    const Lexed lexed = lex(source);
    std::vector<LinuxOnlyUse> uses;
    std::vector<Condition> conditions;
    std::vector<bool> linuxOnlyLines{false};  // by line number; line 0 unused
    int line = 0;
    size_t start = 0;
    // The comparison includes equality so that the empty line after a final line end, or an empty
    // source, is still visited once. After the last line start is size + 1, which ends the loop.
    while (start <= lexed.code.size()) {
        ++line;
        size_t end = lexed.code.find('\n', start);
        if (end == std::string::npos) {
            end = lexed.code.size();
        }
        const std::string_view text =
            trimmed(std::string_view(lexed.code).substr(start, end - start));
        start = end + 1;
        // Pushed once per line before its directive is applied, so that the index equals the line
        // number and an "#ifdef __linux__" line does not count as inside its own block.
        linuxOnlyLines.push_back(isGuarded(conditions, "__linux__"));
        if (!text.starts_with('#')) {
            findNames(text, line, conditions, uses);
            continue;
        }
        const std::string_view directive = trimmed(text.substr(1));
        size_t keywordEnd = 0;
        while (keywordEnd < directive.size() && isIdentifierCharacter(directive[keywordEnd])) {
            ++keywordEnd;
        }
        const std::string_view keyword = directive.substr(0, keywordEnd);
        const std::string_view rest = directive.substr(keywordEnd);
        // Conditional lines end here, so a name that is merely tested, as in "#ifdef accept4", is
        // not reported.
        if (applyConditional(keyword, rest, conditions)) {
            continue;
        }
        if (keyword == "include" || keyword == "include_next") {
            const size_t open = rest.find('<');
            const size_t close = rest.find('>', open);
            if (open != std::string_view::npos && close != std::string_view::npos) {
                const std::string_view header = trimmed(rest.substr(open + 1, close - open - 1));
                if (isLinuxOnlyHeader(header) && !isGuarded(conditions, "__linux__")) {
                    uses.push_back({line, "<" + std::string(header) + ">"});
                }
            }
            continue;
        }
        // Other directives are searched like code, so a Linux name in the body of a "#define" is a
        // use.
        findNames(rest, line, conditions, uses);
    }
    // Paths heed only __linux__ blocks, since no macro stands for the existence of a path.
    for (const Literal& literal : lexed.literals) {
        const bool linuxOnly =
            literal.line < static_cast<int>(linuxOnlyLines.size()) && linuxOnlyLines[literal.line];
        if (isLinuxOnlyPath(literal.text) && !linuxOnly) {
            uses.push_back({literal.line, "\"" + literal.text + "\""});
        }
    }
    // Names and headers were added in line order and the paths after them. Sorting stably by line
    // merges the two and keeps names before paths on the same line.
    std::stable_sort(uses.begin(), uses.end(),
                     [](const LinuxOnlyUse& a, const LinuxOnlyUse& b) { return a.line < b.line; });
    return uses;
}

}  // namespace kestro::test
