// kestro-zra-package: writes one release of the streaming application stand-in, as the receiver
// and the update service offer it, and lists the files written.
//
//   kestro-zra-package [--resources MEGABYTES] windows|macos VERSION FOLDER [STANDIN_PROGRAM]
//
// --resources gives the application a resource file of that many megabytes of zero bytes (quick
// to download, slow to unpack). STANDIN_PROGRAM defaults to kestro-zra-standin beside this
// program.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "kestro/zra/zra_package.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;
constexpr uint64_t kMostMegabytes = 1024;

int usage() {
    std::cerr << "usage: kestro-zra-package [--resources MEGABYTES] windows|macos VERSION FOLDER "
                 "[STANDIN_PROGRAM]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    uint64_t resourceBytes = 0;
    if (arguments.size() >= 2 && arguments[0] == "--resources") {
        const std::string& megabytes = arguments[1];
        if (megabytes.empty() || megabytes.size() > 4 ||
            megabytes.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(megabytes) > kMostMegabytes) {
            return usage();
        }
        resourceBytes = std::stoull(megabytes) * kMegabyte;
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if ((arguments.size() != 3 && arguments.size() != 4) ||
        (arguments[0] != "windows" && arguments[0] != "macos")) {
        return usage();
    }
    try {
        const fs::path program =
            arguments.size() == 4
                ? fs::path(arguments[3])
                : fs::read_symlink("/proc/self/exe").parent_path() / "kestro-zra-standin";
        const auto flavour = arguments[0] == "windows" ? kestro::zra::PackageFlavour::Windows
                                                       : kestro::zra::PackageFlavour::Mac;
        for (const fs::path& file : kestro::zra::writeRelease(arguments[2], flavour, arguments[1],
                                                              program, resourceBytes)) {
            std::cout << file.string() << '\n';
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kestro-zra-package: " << error.what() << '\n';
        return 1;
    }
}
