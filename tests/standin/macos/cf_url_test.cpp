// How file URLs give back their file-system form.
#include <CoreFoundation/CoreFoundation.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Builds file URLs from POSIX paths and checks the path text they give back. The first helper
// hands its caller a URL to release, or null, and the second turns a URL into a string that the
// tests compare. The cases cover trailing slashes, relative paths, buffer size and the empty path.
CFURLRef fileUrl(const char* path, bool isDirectory) {
    CFStringRef string =
        CFStringCreateWithCString(kCFAllocatorDefault, path, kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, string, kCFURLPOSIXPathStyle,
                                                 isDirectory);
    CFRelease(string);
    return url;
}

// A failed call becomes the text "<false>", so a comparison with a path fails visibly instead of
// reading an unfilled buffer. On success the buffer holds a NUL-terminated path, which the cast
// relies on.
std::string representation(CFURLRef url, bool resolve = true) {
    UInt8 buffer[1024];
    if (!CFURLGetFileSystemRepresentation(url, resolve, buffer, sizeof buffer)) {
        return "<false>";
    }
    return reinterpret_cast<const char*>(buffer);
}

struct PathCase {
    const char* name;
    const char* path;
    bool isDirectory;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class CFURLPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(CFURLPathTest, GivesThePathWithoutTrailingSlash) {
    CFURLRef url = fileUrl(GetParam().path, GetParam().isDirectory);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(representation(url), GetParam().expected);
    CFRelease(url);
}

// A trailing slash is dropped except for the root, where it is the whole path. The space in the
// file name comes back as a space, not percent-encoded.
INSTANTIATE_TEST_SUITE_P(
    Paths, CFURLPathTest,
    ::testing::Values(PathCase{"Volume", "/Volumes/KESTRO", true, "/Volumes/KESTRO"},
                      PathCase{"VolumeWithSlash", "/Volumes/KESTRO/", true, "/Volumes/KESTRO"},
                      PathCase{"File", "/Volumes/KESTRO/a b.txt", false, "/Volumes/KESTRO/a b.txt"},
                      PathCase{"Root", "/", true, "/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CFURLTest, RelativePathResolvesAgainstTheCurrentFolderOnlyWhenAsked) {
    CFURLRef url = fileUrl("sub/file", false);
    // The expected path is worked out at run time, so the test does not depend on the folder it is
    // started from.
    EXPECT_EQ(representation(url), (std::filesystem::current_path() / "sub/file").string());
    EXPECT_EQ(representation(url, false), "sub/file");
    CFRelease(url);
}

// The buffer must hold the path and its NUL.
TEST(CFURLTest, BufferOneByteShortOfTheTerminatorFails) {
    CFURLRef url = fileUrl("/Volumes/KESTRO", true);
    // The path has 15 characters, so a size of 15 leaves no room for the NUL and 16 is the
    // smallest that works.
    const CFIndex length = static_cast<CFIndex>(std::strlen("/Volumes/KESTRO"));
    UInt8 buffer[32];
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, buffer, length));
    EXPECT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, length + 1));
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "/Volumes/KESTRO");
    CFRelease(url);
}

TEST(CFURLTest, EmptyPathGivesNoUrl) {
    EXPECT_EQ(fileUrl("", true), nullptr);
}

}  // namespace
