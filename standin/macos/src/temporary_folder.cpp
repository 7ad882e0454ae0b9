#include "kestro_macos/temporary_folder.h"

#include <filesystem>
#include <memory>
#include <mutex>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/local_socket_address.h"

namespace kestro::macos {

std::string temporaryFolder() {
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return "/tmp/";
    }
    return machine->tempFolder().string() + "/";
}

std::string temporarySocketPath(std::string_view name) {
    const std::filesystem::path path = temporaryFolder() + std::string(name);
    // The caller uses the path after this returns, so the address (and the folder descriptor
    // a deep path needs) is kept until another socket or another folder is asked for.
    static std::mutex mutex;
    static std::unique_ptr<machine::LocalSocketAddress> kept;
    std::lock_guard lock(mutex);
    if (!kept || !kept->leadsTo(path)) {
        kept = std::make_unique<machine::LocalSocketAddress>(path);
    }
    return kept->usable() ? kept->text() : path.string();
}

}  // namespace kestro::macos
