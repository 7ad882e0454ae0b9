// The headless display of this process: window classes, windows, GDI objects and the
// foreground window. One mutex guards it all; window procedures are never called with it held.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestro_win32/windowing.h"
#include "surface.h"

namespace kestro::win32 {

class GdiObject {
  public:
    virtual ~GdiObject() = default;
};

class BitmapObject : public GdiObject {
  public:
    BitmapObject(Surface surface, int bitsPerPixel)
        : surface(std::move(surface)), bitsPerPixel(bitsPerPixel) {}
    Surface surface;
    int bitsPerPixel;
    int selections = 0;  // device contexts that hold it; it cannot be deleted meanwhile
};

class BrushObject : public GdiObject {
  public:
    explicit BrushObject(uint32_t color) : color(color) {}
    uint32_t color;  // 0x00RRGGBB
};

// A memory device context (window null) or the device context of a window's paint.
class DeviceContext : public GdiObject {
  public:
    HWND window = nullptr;
    std::shared_ptr<BitmapObject> bitmap;
    HGDIOBJ bitmapHandle = nullptr;
};

struct WindowClass {
    std::string name;
    WNDPROC procedure = nullptr;
    uint32_t background = 0;
};

struct Timer {
    std::chrono::nanoseconds period;  // machine time
    std::chrono::steady_clock::time_point due;
    TIMERPROC callback = nullptr;
};

struct Window {
    HWND handle = nullptr;
    int number = 0;  // in creation order within the process
    std::string className;
    WNDPROC procedure = nullptr;
    DWORD thread = 0;
    int x = 0;
    int y = 0;
    bool visible = false;
    bool topmost = false;
    bool needsPaint = false;
    int paints = 0;
    uint32_t background = 0;
    Surface surface;
    std::map<UINT_PTR, Timer> timers;
    std::vector<std::string> events;  // what happened to the window, in order
};

struct DisplayState {
    std::mutex mutex;
    std::map<std::string, WindowClass> classes;  // by lower-case name
    std::map<HWND, Window> windows;
    std::map<HGDIOBJ, std::shared_ptr<GdiObject>> objects;
    HWND foreground = nullptr;
    DWORD foregroundLockTimeout = 200000;  // milliseconds, the Windows default
    ATOM nextAtom = 0xC000;
    uintptr_t nextWindow = 0x10010;
    uintptr_t nextObject = 0x7f000004;
    int nextWindowNumber = 1;

    Window* window(HWND handle) {
        auto it = windows.find(handle);
        return it == windows.end() ? nullptr : &it->second;
    }

    template <typename T>
    std::shared_ptr<T> object(HGDIOBJ handle) {
        auto it = objects.find(handle);
        return it == objects.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    HGDIOBJ addObject(std::shared_ptr<GdiObject> object) {
        const auto handle = reinterpret_cast<HGDIOBJ>(nextObject);
        nextObject += 4;
        objects.emplace(handle, std::move(object));
        return handle;
    }
};

DisplayState& displayState();

// Writes the window's record (and, with `pixels`, its contents) to the machine's display
// folder after appending `event` to its history.
void recordWindow(Window& window, const std::string& event, bool pixels);

}  // namespace kestro::win32
