/*
 * Keeps the process-wide display state and writes each window's record to the machine's display
 * folder, from which recorded windows are read back. A record is a JSON file with an optional PNG
 * beside it, paired by their common base name. Any process can therefore read what another one
 * displayed, with the folder as the only link between them.
 */
#include <algorithm>
#include <fstream>
#include <system_error>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "display_state.h"
#include "kestro/machine/current_machine.h"
#include "kestro_win32/headless_display.h"
#include "png_writer.h"

namespace kestro::win32 {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kDisplayFolder = "display";

// The process id keeps processes that share a machine folder apart: window 2 of process 412 gets
// 412-2.json and 412-2.png.
std::string baseName(const Window& window) {
    return std::to_string(::getpid()) + "-" + std::to_string(window.number);
}

}  // namespace

DisplayState& displayState() {
    static DisplayState* state = new DisplayState;  // outlives every static destructor
    return *state;
}

// Reads the shared foreground handle without locking, so the caller must hold the display mutex.
void recordWindow(Window& window, const std::string& event, bool pixels) {
    window.events.push_back(event);
    const auto machine = machine::currentMachine();
    // The event is already in the window's history, so it is kept in memory even when there is no
    // folder to write to.
    if (!machine->hasFolder()) {
        return;
    }
    const fs::path folder = machine->root() / kDisplayFolder;
    std::error_code error;
    fs::create_directories(folder, error);
    const std::string name = baseName(window);
    // Without pixels an earlier PNG stays in place, so the screenshot can be older than the record
    // beside it.
    if (pixels) {
        writePng(window.surface, folder / (name + ".png"));
    }
    const DisplayState& state = displayState();
    const json record = {{"process", ::getpid()},
                         {"window", window.number},
                         {"className", window.className},
                         {"x", window.x},
                         {"y", window.y},
                         {"width", window.surface.width},
                         {"height", window.surface.height},
                         {"visible", window.visible},
                         {"topmost", window.topmost},
                         {"foreground", state.foreground == window.handle},
                         {"destroyed", std::find(window.events.begin(), window.events.end(),
                                                 "destroy") != window.events.end()},
                         {"paints", window.paints},
                         {"events", window.events}};
    // Written beside and renamed: a reader never sees half a record.
    const fs::path temporary = folder / (name + ".json.tmp");
    {
        // The inner scope closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        out << record.dump(2) << '\n';
    }
    fs::rename(temporary, folder / (name + ".json"), error);
}

namespace headless {

std::vector<WindowRecord> recordedWindows(const fs::path& machineRoot) {
    std::vector<WindowRecord> records;
    std::error_code error;
    const fs::path folder = machineRoot / kDisplayFolder;
    // With the error code given, a missing folder yields an empty range instead of an exception,
    // and so no records.
    for (const auto& item : fs::directory_iterator(folder, error)) {
        // This also passes over the PNG files and unfinished records, whose last extension is
        // .tmp.
        if (item.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(item.path());
        // The false turns off exceptions: text that does not parse comes back as discarded and is
        // skipped.
        const json data = json::parse(in, nullptr, false);
        if (data.is_discarded()) {
            continue;
        }
        WindowRecord record;
        record.process = data.value("process", 0);
        record.window = data.value("window", 0);
        record.className = data.value("className", "");
        record.x = data.value("x", 0);
        record.y = data.value("y", 0);
        record.width = data.value("width", 0);
        record.height = data.value("height", 0);
        record.visible = data.value("visible", false);
        record.topmost = data.value("topmost", false);
        record.foreground = data.value("foreground", false);
        record.destroyed = data.value("destroyed", false);
        record.paints = data.value("paints", 0);
        record.events = data.value("events", std::vector<std::string>{});
        fs::path screenshot = item.path();
        screenshot.replace_extension(".png");
        if (fs::exists(screenshot, error)) {
            record.screenshot = screenshot;
        }
        records.push_back(std::move(record));
    }
    // Directory order is unspecified; sorting by process and then window number gives creation
    // order within each process.
    std::sort(records.begin(), records.end(), [](const WindowRecord& a, const WindowRecord& b) {
        return std::tie(a.process, a.window) < std::tie(b.process, b.window);
    });
    return records;
}

bool renderWindow(HWND handle, const fs::path& file) {
    DisplayState& state = displayState();
    // Held until the PNG is written, as the window pointer leads into the shared map.
    std::lock_guard lock(state.mutex);
    const Window* window = state.window(handle);
    return window != nullptr && writePng(window->surface, file);
}

}  // namespace headless

}  // namespace kestro::win32
