// The macOS flavour builds only with what macOS has: no product file that the macOS build
// compiles or includes uses a call, flag, header or path that only Linux has. This host builds
// the flavour against Linux's system headers, which would let such a use pass unnoticed until
// the build on a Mac.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "linux_only_scan.h"

namespace kestro::test {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// LinuxOnlyUse. A failed comparison of uses then prints entries such as "4: accept4".
void PrintTo(const LinuxOnlyUse& use, std::ostream* out) {
    *out << use.line << ": " << use.what;
}
}  // namespace kestro::test

namespace {

namespace fs = std::filesystem;
using kestro::test::LinuxOnlyUse;
using kestro::test::linuxOnlyUses;
using Uses = std::vector<LinuxOnlyUse>;

// One source text and the uses the scan must report for it. Lines count from 1, and an empty list
// means that nothing may be reported.
struct ScanCase {
    const char* name;
    const char* source;
    Uses expected;
};

class LinuxOnlyScanTest : public testing::TestWithParam<ScanCase> {};

// Compares whole vectors, so the order of the uses, their number and their lines must all match.
TEST_P(LinuxOnlyScanTest, FindsWhatMacosLacks) {
    EXPECT_EQ(linuxOnlyUses(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LinuxOnlyScanTest,
    testing::Values(
        ScanCase{"SocketFlag",
                 "int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);",
                 {{1, "SOCK_CLOEXEC"}}},
        ScanCase{"CallsOnLaterLines",
                 "#include <sys/socket.h>\n\nint f(int s) {\n  return accept4(s, 0, 0, 0) +\n"
                 "         pipe2(p, 0);\n}",
                 {{4, "accept4"}, {5, "pipe2"}}},
        ScanCase{"Family",
                 "int e = epoll_create1(0); inotify_add_watch(e, \"x\", 0);",
                 {{1, "epoll_create1"}, {1, "inotify_add_watch"}}},
        ScanCase{"Header",
                 "#include <sys/epoll.h>\n#include <linux/limits.h>\n#include <poll.h>",
                 {{1, "<sys/epoll.h>"}, {2, "<linux/limits.h>"}}},
        ScanCase{"ProcPath", "std::string exe = \"/proc/self/exe\";", {{1, "\"/proc/self/exe\""}}},
        ScanCase{"MacPathsAndNamesThatOnlyLookAlike",
                 "auto v = \"/Volumes/ZIVE\"; auto p = \"/processes\"; int my_accept4_count = 0;\n"
                 "int n = O_CLOEXEC | O_NOFOLLOW; // SOCK_CLOEXEC is not set at creation\n"
                 "/* accept4 and \"/proc\"\n   are named in a comment */ auto log = \"accept4 "
                 "failed\";",
                 {}},
        ScanCase{"CommentMarkInAStringIsNoComment",
                 "auto u = \"http://x\"; int f = SOCK_NONBLOCK;",
                 {{1, "SOCK_NONBLOCK"}}},
        ScanCase{"QuoteCharacterIsNoString",
                 "char q = '\"'; int f = MSG_NOSIGNAL;",
                 {{1, "MSG_NOSIGNAL"}}},
        ScanCase{"RawStringOverLines",
                 "auto t = R\"x(a \" b\n)\" c)x\"; int f = O_PATH;",
                 {{2, "O_PATH"}}},
        ScanCase{"FlagUnguarded", "constexpr int kFlag = MSG_NOSIGNAL;", {{1, "MSG_NOSIGNAL"}}},
        ScanCase{"FlagGuardedByItsDefinition",
                 "#if defined(MSG_NOSIGNAL)\nconstexpr int kFlag = MSG_NOSIGNAL;\n#else\n"
                 "constexpr int kFlag = 0;\n#endif\n#ifdef SOCK_CLOEXEC\nint t = SOCK_CLOEXEC;\n"
                 "#endif\n#ifndef O_PATH\n#else\nint p = O_PATH;\n#endif",
                 {}},
        ScanCase{"FlagInTheOtherBranchOfItsGuard",
                 "#if defined(MSG_NOSIGNAL)\n#else\nint f = MSG_NOSIGNAL;\n#endif\n"
                 "#if !defined(SOCK_CLOEXEC)\nint s = SOCK_CLOEXEC;\n#endif",
                 {{3, "MSG_NOSIGNAL"}, {6, "SOCK_CLOEXEC"}}},
        ScanCase{"GuardEndsAtItsEndif",
                 "#ifdef MSG_NOSIGNAL\n#  if defined(X)\n#  endif\n#endif\nint f = MSG_NOSIGNAL;",
                 {{5, "MSG_NOSIGNAL"}}},
        ScanCase{"GuardOfAnotherName",
                 "#if defined(SO_NOSIGPIPE)\nint f = MSG_NOSIGNAL;\n#elif defined(X)\n#endif",
                 {{2, "MSG_NOSIGNAL"}}},
        ScanCase{"LinuxOnlyBlock",
                 "#ifdef __linux__\n#include <sys/prctl.h>\nint r = prctl(1);\n"
                 "auto p = \"/proc/self/exe\";\n#endif",
                 {}},
        ScanCase{"MacroBody",
                 "#define MAKE(x) socket(x, SOCK_STREAM | SOCK_NONBLOCK, 0)",
                 {{1, "SOCK_NONBLOCK"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened gives an empty string, not an error; the product test therefore
// rejects empty text.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compared with the first folder below the source root. Files from the build record that lie in a
// folder not named here are left out of the scan without a message.
constexpr const char* kProductFolders[] = {"identity", "service", "app", "mac"};

// A product file: in a product folder, and no body that stands in for the system on this host.
bool isProductFile(const fs::path& file) {
    // Works on the path's text alone. With the root /src, /usr/include/poll.h becomes
    // ../usr/include/poll.h, and the leading ".." marks it as outside the source tree.
    const fs::path relative = file.lexically_relative(KESTRO_SOURCE_DIR);
    if (relative.empty() || *relative.begin() == "..") {
        return false;
    }
    const std::string folder = relative.begin()->string();
    // The whole first component must match, so tests/mac/x.cpp counts as "tests" and is left out.
    // "_standin" is looked for in the file name only, not in its folders.
    return std::find(std::begin(kProductFolders), std::end(kProductFolders), folder) !=
               std::end(kProductFolders) &&
           file.filename().string().find("_standin") == std::string::npos;
}

// The product files that this build compiled and every header they included, from the build's
// dependency record, and the bodies that only a Mac build compiles.
std::set<fs::path> macosProductFiles(std::string& error) {
    // A set, because many sources include the same header: each file is scanned once, and in path
    // order.
    std::set<fs::path> files;
    // Ninja lists each compiled output on an unindented line, with its dependencies below it,
    // indented by four spaces. The quotes keep paths with spaces whole for the shell.
    const std::string command =
        std::string("'") + KESTRO_NINJA + "' -C '" + KESTRO_BUILD_DIR + "' -t deps 2>&1";
    FILE* deps = ::popen(command.c_str(), "r");
    if (deps == nullptr) {
        error = "cannot run " + command;
        return files;
    }
    char buffer[4096];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, deps) != nullptr) {
        line += buffer;
        // fgets hands over at most 4095 characters at a time, so a longer line arrives in pieces.
        // They are joined until the newline comes; a 5000-character path takes two reads.
        if (line.back() != '\n') {
            continue;
        }
        line.pop_back();
        if (line.starts_with("    ")) {
            fs::path file = line.substr(4);
            // Ninja ran with -C, so its relative paths start from the build folder and not from
            // the test's working directory.
            if (file.is_relative()) {
                file = fs::path(KESTRO_BUILD_DIR) / file;
            }
            // Must come before isProductFile: /src/build/../mac/a.h would otherwise count as lying
            // in "build" instead of "mac". It also gives a file reached by several spellings a
            // single entry in the set.
            file = file.lexically_normal();
            if (isProductFile(file)) {
                files.insert(file);
            }
        }
        line.clear();
    }
    // The exit status is known only once the output has been read to its end. A failure sets the
    // error but still returns the files found so far, so callers must check the error first.
    if (::pclose(deps) != 0) {
        error = "the build's dependency record cannot be read: " + command;
    }
    // One path a line, blank lines skipped. These entries are added without asking isProductFile.
    std::ifstream macOnly(KESTRO_MAC_SYSTEM_SOURCES_FILE);
    while (std::getline(macOnly, line)) {
        if (!line.empty()) {
            files.insert(fs::path(line).lexically_normal());
        }
    }
    return files;
}

TEST(MacosFlavourProductTest, UsesOnlyWhatMacosHas) {
    std::string error;
    const std::set<fs::path> files = macosProductFiles(error);
    ASSERT_TRUE(error.empty()) << error;
    // The listing reaches the libraries, the start app and agent, their headers and the bodies
    // that only a Mac compiles.
    std::set<std::string> folders;
    for (const fs::path& file : files) {
        folders.insert(file.lexically_relative(KESTRO_SOURCE_DIR).begin()->string());
    }
    // The dependency record knows only what has been compiled. After a partial build there would
    // be little to scan, and the final comparison with an empty string would pass without having
    // proved anything.
    EXPECT_TRUE(folders.contains("identity") && folders.contains("service") &&
                folders.contains("mac"))
        << "the check reads what this build compiled: build every target before it runs";
    const fs::path shared = fs::path(KESTRO_SOURCE_DIR) / "mac" / "shared";
    for (const char* name : {"zra_control_client.cpp", "cocoa_facade.h", "cocoa_facade.mm"}) {
        // The lookup compares paths as text, so it relies on the normalised spelling that
        // macosProductFiles stores.
        EXPECT_TRUE(files.contains(shared / name)) << name;
    }

    // Collects the uses of all files before comparing, so that one run shows the full list, with
    // entries such as "mac/shared/x.cpp:12: accept4".
    std::string found;
    for (const fs::path& file : files) {
        const std::string text = fileText(file);
        // An unreadable file would yield no uses and so look like a passing one.
        EXPECT_FALSE(text.empty()) << file;
        for (const LinuxOnlyUse& use : linuxOnlyUses(text)) {
            found += file.lexically_relative(KESTRO_SOURCE_DIR).string() + ":" +
                     std::to_string(use.line) + ": " + use.what + "\n";
        }
    }
    EXPECT_EQ(found, "");
}

}  // namespace
