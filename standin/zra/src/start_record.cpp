#include "start_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "kestro/machine/current_machine.h"

namespace kestro::zra {

void recordEvent(const std::string& event, const std::vector<std::string>& arguments) {
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return;
    }
    const std::filesystem::path folder = machine->root() / "zra";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    nlohmann::json line = {{"event", event}, {"pid", ::getpid()}};
    if (event == "start") {
        line["arguments"] = arguments;
    }
    // One write of a whole line to a file opened for appending: lines of programs running side
    // by side never mix.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const int descriptor =
        ::open((folder / "events.jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return;
    }
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    (void)written;
    ::close(descriptor);
}

}  // namespace kestro::zra
