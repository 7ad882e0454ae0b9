#include "kestro_test/temporary_machine.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kestro::test {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "kestro-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

TemporaryMachine::TemporaryMachine() : builder_(folder_.path() / "machine") {
    builder_.save();
    ::setenv(machine::kMachineVariable, (folder_.path() / "machine").c_str(), 1);
}

TemporaryMachine::~TemporaryMachine() {
    ::unsetenv(machine::kMachineVariable);
}

}  // namespace kestro::test
