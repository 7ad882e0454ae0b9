/*
 * Keeps windows, classes, timers and paint requests in memory, in place of a real screen. They
 * live in one display state shared by the threads and guarded by its mutex, while the quit request
 * belongs to each thread. A registered class lends its procedure to the windows created from it;
 * GetMessage then looks for paints and due timers of the calling thread's windows, and
 * DispatchMessage passes them to the procedure. Procedures and timer callbacks run with the
 * display lock released, since they call back into functions that take it. Changes to windows are
 * reported through recordWindow.
 */
#include "kestro_win32/windowing.h"

#include <algorithm>
#include <deque>
#include <thread>

#include <unistd.h>

#include "display_state.h"
#include "kestro/machine/machine_clock.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/headless_display.h"
#include "utf16.h"

namespace kestro::win32 {

namespace {

using std::chrono::steady_clock;

// The button-face colour of the default Windows theme.
constexpr uint32_t kButtonFace = 0xF0F0F0;
// Windows raises shorter timer periods to this (USER_TIMER_MINIMUM).
constexpr UINT kShortestTimerPeriod = 10;
// How long GetMessage sleeps at most while nothing is due, before it looks again.
constexpr auto kIdleWait = std::chrono::milliseconds(100);

// Messages posted to this thread, and whether it has asked to quit.
struct ThreadQueue {
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
};
// Each thread has its own queue, so it is used without the display lock.
thread_local ThreadQueue threadQueue;

// The kernel's thread id serves as the Windows one. A window stores the id of its creator, and
// nextMessage compares it to find the windows it has to serve.
DWORD currentThread() {
    return static_cast<DWORD>(::gettid());
}

// Class names are registered and looked up in this form, so their case does not matter. The lambda
// takes an unsigned char because tolower is undefined for negative values.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Lets a caller set the error and return in one expression; functions that return an ATOM cast the
// FALSE to 0.
BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The stock brush of each system colour the suite uses.
HBRUSH systemBrush(int index) {
    if (index != COLOR_BTNFACE) {
        return nullptr;
    }
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    // Created at the first request, under the display lock, because it goes into the shared object
    // table; later calls return the same handle.
    static HGDIOBJ buttonFace = state.addObject(std::make_shared<BrushObject>(kButtonFace));
    return static_cast<HBRUSH>(buttonFace);
}

ATOM registerClass(const std::string& name, WNDPROC procedure, UINT size, UINT expectedSize,
                   HBRUSH background) {
    // The caller's cbSize must equal the size of the structure variant it used, wide or narrow.
    if (size != expectedSize || procedure == nullptr || name.empty()) {
        return static_cast<ATOM>(fail(ERROR_INVALID_PARAMETER));
    }
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    // A background that is no known brush, null included, falls back to the button-face colour.
    // The class keeps the colour and not the brush.
    const auto brush = state.object<BrushObject>(background);
    // emplace leaves an existing entry alone, so a second registration under the same name, in
    // whatever case, fails and the first stays in force.
    auto [it, added] = state.classes.emplace(
        lowerCase(name), WindowClass{name, procedure, brush ? brush->color : kButtonFace});
    if (!added) {
        return static_cast<ATOM>(fail(ERROR_CLASS_ALREADY_EXISTS));
    }
    return state.nextAtom++;
}

// Calls the window procedure without the display lock; 0 for a window that is gone.
LRESULT send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    {
        // Only the procedure's address is taken under the lock. The lock ends with this block, so
        // the procedure may call BeginPaint or DestroyWindow, which lock the state themselves.
        DisplayState& state = displayState();
        std::lock_guard lock(state.mutex);
        if (const Window* window = state.window(handle)) {
            procedure = window->procedure;
        }
    }
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

HWND createWindow(DWORD exStyle, const std::string& className, DWORD style, int x, int y, int width,
                  int height) {
    HWND handle = nullptr;
    {
        DisplayState& state = displayState();
        std::lock_guard lock(state.mutex);
        auto windowClass = state.classes.find(lowerCase(className));
        if (windowClass == state.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        handle = reinterpret_cast<HWND>(state.nextWindow);
        // Handles go up by two while window numbers go up by one; neither is reused here when a
        // window is destroyed.
        state.nextWindow += 2;
        Window window;
        window.handle = handle;
        window.number = state.nextWindowNumber++;
        window.className = windowClass->second.name;
        window.procedure = windowClass->second.procedure;
        window.thread = currentThread();
        window.x = x == CW_USEDEFAULT ? 0 : x;
        window.y = y == CW_USEDEFAULT ? 0 : y;
        window.background = windowClass->second.background;
        // Negative sizes become 0, and the new surface starts out in the class background colour.
        window.surface = Surface(std::max(width, 0), std::max(height, 0), window.background);
        window.visible = (style & WS_VISIBLE) != 0;
        // A window created hidden asks for no paint; ShowWindow requests one when it appears.
        window.needsPaint = window.visible;
        window.topmost = (exStyle & WS_EX_TOPMOST) != 0;
        // The window has been moved into the map, so from here on the stored one must be used.
        Window& stored = state.windows.emplace(handle, std::move(window)).first->second;
        recordWindow(stored, stored.topmost ? "create topmost" : "create", false);
    }
    // The window must be in the map before this, because send finds the procedure by handle, and
    // the lock must be released. A procedure that answers -1 refuses the creation, and the window
    // is destroyed again. The message carries no creation data: lParam is 0.
    if (send(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

// The next message for this thread's windows, in the order Windows hands them out: posted
// messages, then the quit request, then paints, then timers that are due.
enum class Next { Message, Quit, Wait };
// Picks one message without blocking. wakeUp is set only when the result is Wait.
Next nextMessage(MSG& message, steady_clock::time_point& wakeUp) {
    message = MSG{};
    if (!threadQueue.posted.empty()) {
        message = threadQueue.posted.front();
        threadQueue.posted.pop_front();
        return Next::Message;
    }
    if (threadQueue.quit) {
        // Cleared as it is handed out, so one request ends one message loop and the thread can run
        // another afterwards.
        threadQueue.quit = false;
        message.message = WM_QUIT;
        message.wParam = static_cast<WPARAM>(threadQueue.quitCode);
        return Next::Quit;
    }
    const DWORD thread = currentThread();
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    for (auto& [handle, window] : state.windows) {
        // The request is not cleared here but in BeginPaint. A procedure that ignores WM_PAINT is
        // therefore offered it again on the next call, ahead of the thread's timers.
        if (window.thread == thread && window.visible && window.needsPaint) {
            message.hwnd = handle;
            message.message = WM_PAINT;
            return Next::Message;
        }
    }
    const auto now = steady_clock::now();
    // Other threads can show or resize this thread's windows without waking it, so it never sleeps
    // longer than kIdleWait before it looks again.
    wakeUp = now + kIdleWait;
    for (auto& [handle, window] : state.windows) {
        if (window.thread != thread) {
            continue;
        }
        for (auto& [id, timer] : window.timers) {
            if (timer.due <= now) {
                // The next due time counts from now and not from the missed one, so a timer that
                // is found late fires once and does not catch up on lost periods. The period is in
                // machine time and is converted to host time.
                timer.due = now + machine::MachineClock::toHost(timer.period);
                message.hwnd = handle;
                message.message = WM_TIMER;
                message.wParam = id;
                message.lParam = reinterpret_cast<LPARAM>(timer.callback);
                return Next::Message;
            }
            // Shortens the sleep to the earliest timer: with one due in 30 ms, the thread sleeps
            // 30 ms and not 100.
            wakeUp = std::min(wakeUp, timer.due);
        }
    }
    return Next::Wait;
}

// Blocks until there is a message. FALSE ends the usual message loop; it stands for WM_QUIT and
// also for a null argument.
BOOL getMessage(LPMSG message) {
    if (message == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    while (true) {
        steady_clock::time_point wakeUp;
        switch (nextMessage(*message, wakeUp)) {
            case Next::Message:
                return TRUE;
            case Next::Quit:
                return FALSE;
            case Next::Wait:
                // The display lock was released when nextMessage returned, so other threads can
                // work on the state during the sleep.
                std::this_thread::sleep_until(wakeUp);
        }
    }
}

LRESULT dispatch(const MSG* message) {
    // A message without a window has no procedure to go to and is dropped.
    if (message == nullptr || message->hwnd == nullptr) {
        return 0;
    }
    // nextMessage puts the timer's callback in lParam. When there is one it is called directly,
    // and the window procedure does not see the message; without one, WM_TIMER goes to the
    // procedure.
    if (message->message == WM_TIMER && message->lParam != 0) {
        const auto callback = reinterpret_cast<TIMERPROC>(message->lParam);
        callback(message->hwnd, WM_TIMER, message->wParam, 0);
        return 0;
    }
    return send(message->hwnd, message->message, message->wParam, message->lParam);
}

// Handles what a window procedure passes on. The 0 for all other messages also lets WM_CREATE
// succeed, since only -1 refuses a creation.
LRESULT defaultProcedure(HWND handle, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(handle);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Nothing is drawn, but BeginPaint clears the paint request; without that, the message
            // loop would hand out WM_PAINT for this window over and over.
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        default:
            return 0;
    }
}

BOOL systemParameters(UINT action, UINT, PVOID value, UINT) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    switch (action) {
        case SPI_GETFOREGROUNDLOCKTIMEOUT:
            if (value == nullptr) {
                return fail(ERROR_INVALID_PARAMETER);
            }
            *static_cast<DWORD*>(value) = state.foregroundLockTimeout;
            return TRUE;
        case SPI_SETFOREGROUNDLOCKTIMEOUT:
            // The new value travels in the pointer argument itself.
            state.foregroundLockTimeout = static_cast<DWORD>(reinterpret_cast<uintptr_t>(value));
            return TRUE;
        default:
            return fail(ERROR_INVALID_PARAMETER);
    }
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

// A class name may be an atom, a small number in place of a pointer. It cannot be read as text and
// is refused before the conversion.
extern "C" ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName)) {
        return static_cast<ATOM>(fail(ERROR_INVALID_PARAMETER));
    }
    return registerClass(fromUtf16Units(windowClass->lpszClassName), windowClass->lpfnWndProc,
                         windowClass->cbSize, sizeof(WNDCLASSEXW), windowClass->hbrBackground);
}

// The narrow name is used as it stands, while the wide one is converted to UTF-8. Both variants
// fill the same table, so a class registered through one can be created through the other.
extern "C" ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName)) {
        return static_cast<ATOM>(fail(ERROR_INVALID_PARAMETER));
    }
    return registerClass(windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->cbSize,
                         sizeof(WNDCLASSEXA), windowClass->hbrBackground);
}

// The unnamed arguments (title, parent, menu, instance and creation parameter) have no effect.
extern "C" HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR, DWORD style, int x,
                                int y, int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    if (className == nullptr || IS_INTRESOURCE(className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    return createWindow(exStyle, fromUtf16Units(className), style, x, y, width, height);
}

// Differs from the wide variant only in taking the class name without conversion.
extern "C" HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR, DWORD style, int x, int y,
                                int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    if (className == nullptr || IS_INTRESOURCE(className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    return createWindow(exStyle, className, style, x, y, width, height);
}

extern "C" BOOL ShowWindow(HWND handle, int command) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    // The result is the earlier visibility and not success: FALSE means either that the window was
    // hidden or that the handle is unknown.
    const bool wasVisible = window->visible;
    window->visible = command != SW_HIDE;
    // Only the change from hidden to visible asks for a paint; showing a visible window again does
    // not.
    if (window->visible && !wasVisible) {
        window->needsPaint = true;
    }
    recordWindow(*window, window->visible ? "show" : "hide", false);
    return wasVisible ? TRUE : FALSE;
}

// Delivers a pending paint at once, straight to the procedure and past the message loop. The
// decision is made under the lock, and the message is sent after its release.
extern "C" BOOL UpdateWindow(HWND handle) {
    bool paint = false;
    {
        DisplayState& state = displayState();
        std::lock_guard lock(state.mutex);
        const Window* window = state.window(handle);
        if (window == nullptr) {
            return fail(ERROR_INVALID_WINDOW_HANDLE);
        }
        paint = window->visible && window->needsPaint;
    }
    if (paint) {
        send(handle, WM_PAINT, 0, 0);
    }
    return TRUE;
}

extern "C" BOOL DestroyWindow(HWND handle) {
    {
        DisplayState& state = displayState();
        std::lock_guard lock(state.mutex);
        if (state.window(handle) == nullptr) {
            return fail(ERROR_INVALID_WINDOW_HANDLE);
        }
    }
    // Sent while the window is still in the map, so its procedure can go on using the handle. The
    // lock is not held meanwhile, so the window is looked up afresh afterwards.
    send(handle, WM_DESTROY, 0, 0);
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr) {  // destroyed again from inside its WM_DESTROY
        return TRUE;
    }
    window->visible = false;
    window->timers.clear();
    // Keeps GetForegroundWindow from returning the handle of an erased window.
    if (state.foreground == handle) {
        state.foreground = nullptr;
    }
    // Must come before the erase, which ends the life of the window that the pointer refers to.
    recordWindow(*window, "destroy", false);
    state.windows.erase(handle);
    return TRUE;
}

extern "C" LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultProcedure(handle, message, wParam, lParam);
}

extern "C" LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultProcedure(handle, message, wParam, lParam);
}

// Applies move, size, order and visibility in turn. The first three can be switched off by their
// flags, and a move or size equal to the present one is neither applied nor recorded.
extern "C" BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height,
                             UINT flags) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    if ((flags & SWP_NOMOVE) == 0 && (window->x != x || window->y != y)) {
        window->x = x;
        window->y = y;
        recordWindow(*window, "move", false);
    }
    if ((flags & SWP_NOSIZE) == 0 &&
        (window->surface.width != width || window->surface.height != height)) {
        // The resized surface needs new content, so a paint is requested; a hidden window receives
        // it once it is shown.
        window->surface.resize(std::max(width, 0), std::max(height, 0), window->background);
        window->needsPaint = true;
        recordWindow(*window, "size", false);
    }
    if ((flags & SWP_NOZORDER) == 0) {
        // Of the stacking order only the topmost flag is kept. Placing the window behind another
        // particular window changes nothing.
        if (insertAfter == HWND_TOPMOST) {
            window->topmost = true;
            recordWindow(*window, "topmost", false);
        } else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) {
            window->topmost = false;
            recordWindow(*window, "notopmost", false);
        }
    }
    if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0) {
        // Showing wins when both flags are given. Unlike ShowWindow, this requests a paint even if
        // the window was visible already.
        window->visible = (flags & SWP_SHOWWINDOW) != 0;
        window->needsPaint = window->needsPaint || window->visible;
        recordWindow(*window, window->visible ? "show" : "hide", false);
    }
    return TRUE;
}

// Only the fixed screen size is known; other metrics read as 0.
extern "C" int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return headless::kScreenWidth;
        case SM_CYSCREEN:
            return headless::kScreenHeight;
        default:
            return 0;
    }
}

// Only notes the request for the calling thread; its next GetMessage acts on it, ahead of paints
// and timers. A second call before that replaces the exit code.
extern "C" VOID PostQuitMessage(int exitCode) {
    threadQueue.quit = true;
    threadQueue.quitCode = exitCode;
}

// The window and message filters are ignored: whatever is next for the thread is returned.
extern "C" BOOL GetMessageW(LPMSG message, HWND, UINT, UINT) {
    return getMessage(message);
}

extern "C" BOOL GetMessageA(LPMSG message, HWND, UINT, UINT) {
    return getMessage(message);
}

// No keyboard is attached to the headless display: there are no key messages to translate.
extern "C" BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

extern "C" LRESULT DispatchMessageW(const MSG* message) {
    return dispatch(message);
}

extern "C" LRESULT DispatchMessageA(const MSG* message) {
    return dispatch(message);
}

extern "C" UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT periodMilliseconds,
                             TIMERPROC callback) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A period of 0 or 3 ms becomes 10 ms, so no timer is due on every look.
    const auto period =
        std::chrono::milliseconds(std::max(periodMilliseconds, kShortestTimerPeriod));
    // Setting an id that exists already replaces its period and callback and starts the wait anew.
    window->timers[id] = Timer{
        period, std::chrono::steady_clock::now() + kestro::machine::MachineClock::toHost(period),
        callback};
    // 0 would mean failure, so a timer with id 0 reports 1; it is still stored under id 0.
    return id == 0 ? 1 : id;
}

extern "C" BOOL KillTimer(HWND handle, UINT_PTR id) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    // An id that has no timer on this window is an error.
    return window->timers.erase(id) == 1 ? TRUE : fail(ERROR_INVALID_PARAMETER);
}

extern "C" HWND GetForegroundWindow(void) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    return state.foreground;
}

// The window comes to the foreground whichever thread asks; the stored lock timeout is not
// consulted. An unknown handle fails without setting the last error.
extern "C" BOOL SetForegroundWindow(HWND handle) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr) {
        return FALSE;
    }
    state.foreground = handle;
    recordWindow(*window, "foreground", false);
    return TRUE;
}

// SetForegroundWindow checks no permission, so there is none to grant.
extern "C" BOOL AllowSetForegroundWindow(DWORD) {
    return TRUE;
}

extern "C" DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    const Window* window = state.window(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The windows all live in this process, so its own id is the answer for each of them.
    if (processId != nullptr) {
        *processId = static_cast<DWORD>(::getpid());
    }
    return window->thread;
}

// Input states of threads are not modelled; the call checks its arguments as Windows does.
extern "C" BOOL AttachThreadInput(DWORD attachingThread, DWORD targetThread, BOOL) {
    if (attachingThread == 0 || targetThread == 0 || attachingThread == targetThread) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    return TRUE;
}

extern "C" BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
    return systemParameters(action, uiParam, pvParam, winIni);
}

// The two supported actions carry no text, so the narrow and wide variants are the same.
extern "C" BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
    return systemParameters(action, uiParam, pvParam, winIni);
}

extern "C" HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr || paint == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto context = std::make_shared<DeviceContext>();
    // The context keeps the handle and not a pointer to the window.
    context->window = handle;
    *paint = PAINTSTRUCT{};
    paint->hdc = static_cast<HDC>(state.addObject(std::move(context)));
    // The whole surface is reported as in need of paint; smaller regions are not tracked.
    paint->rcPaint = RECT{0, 0, window->surface.width, window->surface.height};
    // From here on nextMessage stops offering WM_PAINT until something requests a new paint.
    window->needsPaint = false;
    return paint->hdc;
}

extern "C" BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    DisplayState& state = displayState();
    std::lock_guard lock(state.mutex);
    Window* window = state.window(handle);
    if (window == nullptr || paint == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    // The context lives from BeginPaint to here; afterwards its handle is no longer in the object
    // table.
    state.objects.erase(paint->hdc);
    window->paints++;
    // Recorded at the end, when the procedure has finished drawing.
    recordWindow(*window, "paint", true);
    return TRUE;
}

extern "C" HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    // The system arrow is the only cursor of the headless display.
    if (instance != nullptr || name != MAKEINTRESOURCEW(32512)) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    // A fixed value that is not entered in the display state's object table.
    return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x10003));
}

extern "C" HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // The cast is harmless because the name is only compared as a pointer and not read as text.
    return LoadCursorW(instance, reinterpret_cast<LPCWSTR>(name));
}

// Gives null for every colour but the button face.
extern "C" HBRUSH GetSysColorBrush(int index) {
    return systemBrush(index);
}
