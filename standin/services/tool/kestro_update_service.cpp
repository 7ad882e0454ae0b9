// The update service stand-in as a program: offers one package for one product code until its
// standard input ends. Prints the base address on the first line of its output, then its
// transfers (transfer_log.h).
//
//   kestro-update-service CERTIFICATE KEY PRODUCT_CODE PACKAGE_FILE
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "kestro/services/update_service.h"
#include "transfer_log.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: kestro-update-service CERTIFICATE KEY PRODUCT_CODE PACKAGE_FILE\n";
        return 2;
    }
    try {
        kestro::services::UpdateService service(argv[1], argv[2]);
        kestro::services::OfferedPackage package;
        package.productCode = argv[3];
        package.file = argv[4];
        service.offer(package);
        kestro::services::printTransfers(service.http());
        std::cout << service.baseAddress() << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kestro-update-service: " << error.what() << "\n";
        return 1;
    }
}
