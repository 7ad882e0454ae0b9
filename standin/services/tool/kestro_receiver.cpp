// The receiver's HTTP file server as a program: serves every file of a folder under "/<name>"
// on a loopback port until its standard input ends. Prints "port N" on the first line of its
// output, then its transfers (transfer_log.h).
//
//   kestro-receiver FOLDER
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "kestro/services/http_standin.h"
#include "transfer_log.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kestro-receiver FOLDER\n";
        return 2;
    }
    try {
        kestro::services::HttpStandin server;
        for (const auto& item : fs::directory_iterator(argv[1])) {
            if (item.is_regular_file()) {
                server.route("/" + item.path().filename().string(),
                             kestro::services::Answer::ofFile(item.path()));
            }
        }
        kestro::services::printTransfers(server);
        std::cout << "port " << server.port() << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kestro-receiver: " << error.what() << '\n';
        return 1;
    }
}
