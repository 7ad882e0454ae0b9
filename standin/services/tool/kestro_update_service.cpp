// The update service stand-in as a program: offers one package for one product code (or, without
// a package file, answers that there is none) until its standard input ends. Prints the base
// address on the first line of its output, then its transfers (standin_program.h).
//
//   kestro-update-service [--rate BYTES_PER_SECOND] CERTIFICATE KEY PRODUCT_CODE [PACKAGE_FILE]
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "kestro/services/update_service.h"
#include "standin_program.h"

namespace ks = kestro::services;

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto rate = ks::takeRateOption(arguments);
    if (!rate || (arguments.size() != 3 && arguments.size() != 4)) {
        std::cerr << "usage: kestro-update-service [--rate BYTES_PER_SECOND] CERTIFICATE KEY "
                     "PRODUCT_CODE [PACKAGE_FILE]\n";
        return 2;
    }
    try {
        ks::UpdateService service(arguments[0], arguments[1]);
        if (arguments.size() == 4) {
            ks::OfferedPackage package;
            package.productCode = arguments[2];
            package.file = arguments[3];
            service.offer(package);
        } else {
            service.offerNothing(arguments[2]);
        }
        ks::serveVisibly(service.http(), *rate);
        std::cout << service.baseAddress() << std::endl;
        ks::waitForInputEnd();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kestro-update-service: " << error.what() << "\n";
        return 1;
    }
}
