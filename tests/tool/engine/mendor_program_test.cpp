// mendor as a program: its command line, its quiet end without the identity library, and the
// HID layer it exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "kestro_test/temporary_machine.h"
#include "tarpex_run.h"
#include "zra_standin.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct StartCase {
    std::vector<std::string> arguments;
    bool reachesTheBinding;
};

// mendor installed on the machine's system drive, as its starter leaves it; started from the
// build folder, where a library lies that is not the program's.
class MendorProgram : public testing::Test {
  protected:
    void SetUp() override {
        machine_.builder().save();
        folder_ = machine_.builder().machine().systemDriveFolder() / "Velmo";
        fs::create_directories(folder_);
        fs::copy_file(MENDOR_PROGRAM, program());
        startFolder_ = fs::current_path();
        fs::current_path(fs::path(VORNIK_LIBRARY).parent_path());
    }
    void TearDown() override { fs::current_path(startFolder_); }

    fs::path program() const { return folder_ / "mendor.exe"; }
    fs::path output() const { return machine_.root() / "mendor-output.txt"; }
    void installLibrary() const {
        fs::copy_file(VORNIK_LIBRARY, folder_ / fs::path(VORNIK_LIBRARY).filename());
    }

    kestro::test::TemporaryMachine machine_;
    fs::path folder_;
    fs::path startFolder_;
};

// Every one of these runs ends with 0 and shows no window.
TEST_F(MendorProgram, EndsQuietlyWithAnyOtherCommandLineOrWithoutTheLibrary) {
    const StartCase cases[] = {
        {{}, false},
        {{"ManualProtection", "ManualProtection"}, false},
        {{"manualprotection"}, false},
        {{"ManualProtection "}, false},
        {{"ManualProtection"}, true},
    };
    for (const StartCase& entry : cases) {
        kestro::test::TarpexRun run(program(), entry.arguments, output());
        EXPECT_EQ(run.waitForExit(), 0);
        EXPECT_EQ(fileText(output()).find("load library failed") != std::string::npos,
                  entry.reachesTheBinding)
            << testing::PrintToString(entry.arguments);
    }
}

TEST_F(MendorProgram, LoadsTheLibraryBesideItAndStaysOpen) {
    installLibrary();
    kestro::test::TarpexRun run(program(), {"ManualProtection"}, output());
    EXPECT_TRUE(kestro::test::waitUntil(
        [&] { return fileText(output()).find("load library ok") != std::string::npos; },
        std::chrono::seconds(30)));
    EXPECT_TRUE(run.running());
    EXPECT_EQ(fileText(output()).find("load library failed"), std::string::npos);
}

// Whether `name` belongs to a sanitizer's runtime, which a sanitizer build links into the
// program and exports beside the program's own functions.
bool isSanitizerRuntime(const std::string& name) {
    for (const char* prefix :
         {"__asan_", "__lsan_", "__ubsan_", "__sanitizer_", "__interceptor_"}) {
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Every function of the HID interface (its shared header and its Windows device-tree searches),
// and nothing else, is in the program's table of exports.
TEST(MendorExports, AreItsHidLayer) {
    std::set<std::string> declared;
    const std::regex declaration(R"(HID_API_EXPORT[^(]*?\b(hid_\w+)\s*\()");
    for (const char* name : {"/hid.h", "/hid_device_tree.h"}) {
        const std::string header = fileText(std::string(MENDOR_HID_FOLDER) + name);
        for (auto match = std::sregex_iterator(header.begin(), header.end(), declaration);
             match != std::sregex_iterator(); ++match) {
            declared.insert((*match)[1]);
        }
    }
    ASSERT_GT(declared.size(), 30u);

    std::set<std::string> exported;
    FILE* const symbols =
        ::popen((std::string("nm -D --defined-only '") + MENDOR_PROGRAM + "'").c_str(), "r");
    ASSERT_NE(symbols, nullptr);
    char line[512];
    while (std::fgets(line, sizeof line, symbols) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name && kind == "T" && !isSanitizerRuntime(name)) {
            exported.insert(name);
        }
    }
    ASSERT_EQ(::pclose(symbols), 0);
    EXPECT_EQ(exported, declared);
}

}  // namespace
