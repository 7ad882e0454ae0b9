#include "kestro_macos/temporary_folder.h"

#include "kestro/machine/current_machine.h"

namespace kestro::macos {

std::string temporaryFolder() {
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return "/tmp/";
    }
    return machine->tempFolder().string() + "/";
}

}  // namespace kestro::macos
