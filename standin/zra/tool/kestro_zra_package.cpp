// kestro-zra-package: writes one release of the streaming application stand-in, as the receiver
// and the update service offer it, and lists the files written.
//
//   kestro-zra-package windows|macos VERSION FOLDER [STANDIN_PROGRAM]
//
// STANDIN_PROGRAM defaults to kestro-zra-standin beside this program.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "kestro/zra/zra_package.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: kestro-zra-package windows|macos VERSION FOLDER [STANDIN_PROGRAM]\n";
        return 2;
    }
    const std::string flavour = argv[1];
    if (flavour != "windows" && flavour != "macos") {
        std::cerr << "kestro-zra-package: unknown flavour " << flavour << '\n';
        return 2;
    }
    try {
        const fs::path program =
            argc == 5 ? fs::path(argv[4])
                      : fs::read_symlink("/proc/self/exe").parent_path() / "kestro-zra-standin";
        for (const fs::path& file :
             kestro::zra::writeRelease(argv[3],
                                       flavour == "windows" ? kestro::zra::PackageFlavour::Windows
                                                            : kestro::zra::PackageFlavour::Mac,
                                       argv[2], program)) {
            std::cout << file.string() << '\n';
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kestro-zra-package: " << error.what() << '\n';
        return 1;
    }
}
