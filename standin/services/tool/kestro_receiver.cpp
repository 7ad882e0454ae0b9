// The receiver's HTTP file server as a program: serves every file of a folder under "/<name>"
// on a loopback port until its standard input ends. Prints "port N" on the first line of its
// output, then its transfers (standin_program.h).
//
//   kestro-receiver [--rate BYTES_PER_SECOND] FOLDER
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "kestro/services/http_standin.h"
#include "standin_program.h"

namespace fs = std::filesystem;
namespace ks = kestro::services;

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto rate = ks::takeRateOption(arguments);
    if (!rate || arguments.size() != 1) {
        std::cerr << "usage: kestro-receiver [--rate BYTES_PER_SECOND] FOLDER\n";
        return 2;
    }
    try {
        ks::HttpStandin server;
        for (const auto& item : fs::directory_iterator(arguments[0])) {
            if (item.is_regular_file()) {
                server.route("/" + item.path().filename().string(),
                             ks::Answer::ofFile(item.path()));
            }
        }
        ks::serveVisibly(server, *rate);
        std::cout << "port " << server.port() << std::endl;
        ks::waitForInputEnd();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kestro-receiver: " << error.what() << '\n';
        return 1;
    }
}
