// What the headless windows of the stand-in show. Every window records its state, the history
// of what happened to it, and a PNG of its contents in the machine's "display" folder, so that
// tests (and people) can see what a program showed after it ended.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kestro_win32/windowing.h"

namespace kestro::win32::headless {

// The screen of the simulated machine (GetSystemMetrics).
inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

struct WindowRecord {
    int process = 0;  // host pid of the program that created the window
    int window = 0;   // creation number within that program
    std::string className;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool topmost = false;
    bool foreground = false;
    bool destroyed = false;
    int paints = 0;
    // "create", "show", "paint", "topmost", "notopmost", "move", "foreground", "destroy", in
    // the order they happened.
    std::vector<std::string> events;
    std::filesystem::path screenshot;  // PNG of the last paint; empty before the first
};

// The windows recorded on the machine in `machineRoot`, by process and creation order.
std::vector<WindowRecord> recordedWindows(const std::filesystem::path& machineRoot);

// Renders what `window` of this process shows now into a PNG file.
bool renderWindow(HWND window, const std::filesystem::path& file);

}  // namespace kestro::win32::headless
