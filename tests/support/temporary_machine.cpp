/*
 * Makes a fresh folder with mkdtemp, nests further folders below it until the asked length is
 * reached, and saves a machine there. The process environment names one machine at a time, so two
 * TemporaryMachine objects alive together would share that variable.
 */
#include "kestro_test/temporary_machine.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kestro::test {

namespace fs = std::filesystem;

namespace {

// The longest name of one nested folder that makes up a depth.
constexpr size_t kLongestNestedName = 64;

}  // namespace

TemporaryFolder::TemporaryFolder(size_t minimumLength) {
    std::string pattern = (fs::temp_directory_path() / "kestro-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    created_ = pattern;
    path_ = created_;
    // Each round adds a separator too: from 23 characters towards 250 the lengths run 88, 153,
    // 218, 251.
    for (size_t length = path_.string().size(); length < minimumLength;
         length = path_.string().size()) {
        path_ /= std::string(std::min(minimumLength - length, kLongestNestedName), 'd');
    }
    fs::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Removing the topmost folder takes the nested ones along; the error code keeps a failed
    // removal from throwing out of the destructor.
    fs::remove_all(created_, ignored);
}

TemporaryMachine::TemporaryMachine(size_t minimumLength)
    : folder_(minimumLength), builder_(folder_.path() / "machine") {
    builder_.save();
    ::setenv(machine::kMachineVariable, (folder_.path() / "machine").c_str(), 1);
}

TemporaryMachine::~TemporaryMachine() {
    ::unsetenv(machine::kMachineVariable);
}

}  // namespace kestro::test
