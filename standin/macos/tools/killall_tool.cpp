// "killall [-9] <name>" of the simulated macOS machine: ends every process of the machine's
// process table whose program name is <name>. Processes outside the machine are never touched.
#include <cstdio>
#include <string>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"

int main(int argc, char** argv) {
    int at = 1;
    if (at < argc && std::string(argv[at]) == "-9") {
        ++at;  // the machine's terminations are forcible in any case
    }
    if (at + 1 != argc) {
        std::fprintf(stderr, "usage: killall [-9] procname\n");
        return 1;
    }
    const std::string name = argv[at];
    const auto machine = kestro::machine::currentMachine();
    const kestro::machine::ProcessTable table(*machine);
    int ended = 0;
    for (const kestro::machine::ProcessEntry& process : table.list()) {
        if (process.imageName == name && table.terminate(process.pid)) {
            ++ended;
        }
    }
    if (ended == 0) {
        std::fprintf(stderr, "No matching processes belonging to you were found\n");
        return 1;
    }
    return 0;
}
