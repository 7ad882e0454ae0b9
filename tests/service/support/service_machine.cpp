#include "service_machine.h"

#include <fstream>
#include <sstream>

namespace kestro::test {

namespace fs = std::filesystem;

// `machine_` is declared before `temporaryFolder_`, so it exists when its builder is asked for the
// folder.
ServiceMachine::ServiceMachine(double timeFactor)
    : temporaryFolder_(machine_.builder().timeFactor(timeFactor).save().tempFolder()) {}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Binary mode keeps line endings as they are stored; a file that cannot be opened reads as an
// empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kestro::test
