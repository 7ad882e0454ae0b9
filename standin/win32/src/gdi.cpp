/*
 * Implements a small part of GDI on in-memory surfaces. Bitmaps are loaded from files, selected
 * into memory device contexts and copied from there into a window or another bitmap. Objects are
 * found by handle in one shared DisplayState, whose mutex the calls hold while they use it. The
 * selections count on a bitmap ties the calls together: it rises when a context takes the bitmap,
 * falls when the context lets go, and blocks deletion while above zero. A caller therefore selects
 * another bitmap or deletes the context before it deletes its own bitmap.
 */
#include "kestro_win32/gdi.h"

#include <cstring>

#include "bitmap_file.h"
#include "display_state.h"
#include "host_path_resolution.h"
#include "kestro_win32/errors.h"
#include "utf16.h"

namespace kestro::win32 {

namespace {

// What a new memory device context holds before a bitmap is selected: a 1 x 1 monochrome
// bitmap, as on Windows.
HGDIOBJ defaultBitmap(DisplayState& state) {
    // Created on the first call and shared by the contexts made afterwards, which is why
    // SelectObject exempts it from the rule of one context per bitmap. Callers hold state.mutex,
    // as this may add an object.
    static HGDIOBJ handle = state.addObject(std::make_shared<BitmapObject>(Surface(1, 1, 0), 1));
    return handle;
}

// `name` is a file name (LR_LOADFROMFILE), narrow or wide text.
template <typename Char>
HANDLE loadBitmap(HINSTANCE instance, const Char* name, UINT type, int cx, int cy, UINT flags) {
    // Only files at their natural size are loaded; a resource, another image type or a requested
    // size is refused. IS_INTRESOURCE catches small numbers passed in place of a pointer, so it
    // must run before the name is read as text.
    if (instance != nullptr || name == nullptr || IS_INTRESOURCE(name) || type != IMAGE_BITMAP ||
        (flags & LR_LOADFROMFILE) == 0 || cx != 0 || cy != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::optional<std::filesystem::path> path;
    // The choice is made at compile time, so each instance compiles only the call that fits its
    // character type.
    if constexpr (sizeof(Char) == 1) {
        path = resolveHostPath(std::string_view(name));
    } else {
        path = resolveHostPath(name);
    }
    std::error_code error;
    // A path that does not resolve, a missing file and a directory all end in this error; a file
    // that exists but cannot be read as a bitmap gives ERROR_INVALID_DATA below.
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto bitmap = readBitmapFile(*path);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    DisplayState& state = displayState();
    // Locked only now, so that reading the file does not hold up other display calls.
    std::lock_guard lock(state.mutex);
    return state.addObject(
        std::make_shared<BitmapObject>(std::move(bitmap->surface), bitmap->bitsPerPixel));
}

int describeObject(HANDLE handle, int size, LPVOID buffer) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    const auto bitmap = state.object<BitmapObject>(handle);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A null buffer asks for the needed size, so `size` is not looked at. The handle was checked
    // before, so a bad one returns 0 even here.
    if (buffer == nullptr) {
        return sizeof(BITMAP);
    }
    if (size < static_cast<int>(sizeof(BITMAP))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    BITMAP description{};
    description.bmWidth = bitmap->surface.width;
    description.bmHeight = bitmap->surface.height;
    // Rounds a row up to whole 32-bit units: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    description.bmWidthBytes = (bitmap->surface.width * bitmap->bitsPerPixel + 31) / 32 * 4;
    description.bmPlanes = 1;
    description.bmBitsPixel = static_cast<WORD>(bitmap->bitsPerPixel);
    description.bmBits = nullptr;  // the pixel bits are not handed out
    std::memcpy(buffer, &description, sizeof description);
    return sizeof(BITMAP);
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" HDC CreateCompatibleDC(HDC) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    auto context = std::make_shared<DeviceContext>();
    // A memory context holds a bitmap from the start, so SelectObject, BitBlt and DeleteDC can use
    // context->bitmap without a null check.
    context->bitmapHandle = defaultBitmap(state);
    context->bitmap = state.object<BitmapObject>(context->bitmapHandle);
    // Balanced by the decrement in SelectObject or DeleteDC.
    context->bitmap->selections++;
    return static_cast<HDC>(state.addObject(std::move(context)));
}

extern "C" BOOL DeleteDC(HDC dc) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    const auto context = state.object<DeviceContext>(dc);
    if (!context || context->window != nullptr) {  // window contexts end with EndPaint
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only the context goes away; its bitmap stays in the table and can be deleted once no other
    // context counts on it.
    context->bitmap->selections--;
    state.objects.erase(dc);
    return TRUE;
}

extern "C" HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    const auto context = state.object<DeviceContext>(dc);
    auto bitmap = state.object<BitmapObject>(object);
    // Only bitmaps are selected here, into memory device contexts; a bitmap lives in at most
    // one device context at a time.
    if (!context || context->window != nullptr || !bitmap ||
        (bitmap->selections > 0 && context->bitmap != bitmap && object != defaultBitmap(state))) {
        // Nothing has changed yet, so a refused call keeps the old selection. Selecting the bitmap
        // that this context already holds is accepted.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HGDIOBJ previous = context->bitmapHandle;
    // When the same bitmap is selected again, its count goes from 1 to 0 and back to 1, so it ends
    // unchanged.
    context->bitmap->selections--;
    bitmap->selections++;
    // The move empties the local pointer, so the count has to be raised before it.
    context->bitmap = std::move(bitmap);
    context->bitmapHandle = object;
    // The caller keeps this handle to select the earlier bitmap again later.
    return previous;
}

extern "C" BOOL DeleteObject(HGDIOBJ object) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    const auto bitmap = state.object<BitmapObject>(object);
    if (bitmap) {
        // Windows refuses to delete a bitmap that a device context still holds.
        if (bitmap->selections > 0) {
            return FALSE;
        }
        state.objects.erase(object);
        return TRUE;
    }
    // Stock objects (the system colour brushes) stay; deleting them does nothing.
    return state.object<BrushObject>(object) ? TRUE : FALSE;
}

extern "C" BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source,
                       int sourceX, int sourceY, DWORD rop) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    const auto target = state.object<DeviceContext>(destination);
    const auto from = state.object<DeviceContext>(source);
    // Only plain copies are done, and the source must be a memory context, because the pixels are
    // read from its bitmap.
    if (rop != SRCCOPY || !target || !from || from->window != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A window's device context draws into the window, a memory one into its bitmap.
    Surface* surface = nullptr;
    if (target->window != nullptr) {
        // The context stores only the window's handle, so the window is looked up for each copy
        // and may be gone by then. The raw pointer is used only while the mutex is held.
        Window* window = state.window(target->window);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        surface = &window->surface;
    } else {
        surface = &target->bitmap->surface;
    }
    surface->copyFrom(from->bitmap->surface, x, y, width, height, sourceX, sourceY);
    return TRUE;
}

// BITMAP contains no text, so the wide and narrow calls share one implementation.
extern "C" int GetObjectW(HANDLE object, int size, LPVOID buffer) {
    return describeObject(object, size, buffer);
}

extern "C" int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    return describeObject(object, size, buffer);
}

extern "C" HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy,
                             UINT flags) {
    return loadBitmap(instance, name, type, cx, cy, flags);
}

extern "C" HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy,
                             UINT flags) {
    return loadBitmap(instance, name, type, cx, cy, flags);
}
