// The headless display: windows, paints, bitmaps, timers on machine time, and what is recorded.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "kestro_test/temporary_machine.h"
#include "kestro_test/win32_files.h"
#include "kestro_win32/headless_display.h"

namespace {

namespace fs = std::filesystem;
using kestro::test::Image;

// Runs small windows through creation, painting, timers and destruction, then checks what the
// display rendered and recorded in the machine's folder. All windows share one window procedure,
// which reaches the state of the running test through a global pointer that the fixture sets and
// clears. Destroying a window posts a quit message, which each test has to take out of the queue.
// The last group damages a valid bitmap file in one place at a time and expects the load to fail.
constexpr uint32_t kTeal = 0x008080;

// What the window procedure of the test window saw.
struct Seen {
    std::vector<UINT> messages;
    HBITMAP bitmap = nullptr;
    int timerTicks = 0;
};
// A window procedure has no parameter for the test's own data, so it finds it here. It is null
// outside a running DisplayTest, so no test window may receive messages then.
Seen* seen = nullptr;

LRESULT CALLBACK testProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted before the message is handled, so messages left to the default procedure are recorded
    // too.
    seen->messages.push_back(message);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC windowDc = BeginPaint(window, &paint);
            HDC memoryDc = CreateCompatibleDC(windowDc);
            HGDIOBJ previous = SelectObject(memoryDc, seen->bitmap);
            // Copies the full 4 by 3 test bitmap. A wider window keeps its background to the right
            // of it.
            BitBlt(windowDc, 0, 0, 4, 3, memoryDc, 0, 0, SRCCOPY);
            // The bitmap must be out of the device context before it can be deleted, which the
            // paint test does at its end.
            SelectObject(memoryDc, previous);
            DeleteDC(memoryDc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_TIMER:
            // The third tick destroys the window, which leads to WM_DESTROY and so to the quit
            // message that ends the test's loop.
            if (++seen->timerTicks == 3) {
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            // The code 7 comes back as wParam of the quit message, where the timer test looks for
            // it.
            PostQuitMessage(7);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Destroying a test window posts the quit message; this takes it out of the thread's queue.
void expectQuitMessage() {
    // GetMessageW returns 0 for the quit message alone. If it stayed in the queue, it would end
    // the next message loop on this thread at once.
    MSG message;
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

class DisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        // Must be set before a window is created, because creation already sends messages to the
        // procedure.
        seen = &seen_;
        // At a factor of 0.001, one second of machine time takes a millisecond on the host.
        machine_.builder().timeFactor(0.001).save();
    }
    void TearDown() override { seen = nullptr; }

    fs::path writeBitmap(const Image& image) {
        // The folder "C" of the machine is its drive C:, so the tests load this file as
        // "C:\splash.bmp".
        const fs::path file = machine_.root() / "C" / "splash.bmp";
        kestro::test::writeBitmap(file, image);
        return file;
    }

    // Registers a class and creates a hidden window of it. Each test passes a class name of its
    // own, since a name can be registered only once in a process.
    HWND createWindow(const wchar_t* className, int width, int height) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = testProcedure;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = className;
        EXPECT_NE(RegisterClassExW(&windowClass), 0);
        return CreateWindowExW(WS_EX_TOPMOST, className, L"", WS_POPUP, 10, 20, width, height,
                               nullptr, nullptr, nullptr, nullptr);
    }

    kestro::test::TemporaryMachine machine_;
    Seen seen_;
};

TEST_F(DisplayTest, PaintedBitmapIsRecordedAndRenderedAsPng) {
    Image image = kestro::test::solidImage(4, 3, kTeal);
    image.pixels[0] = 0xFF0000;  // top left red: rows must not come out upside down
    writeBitmap(image);
    seen_.bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, L"C:\\splash.bmp", IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(seen_.bitmap, nullptr);
    BITMAP description{};
    // The result is the number of bytes filled in, so it must equal the size of the structure.
    ASSERT_EQ(GetObjectW(seen_.bitmap, sizeof description, &description), sizeof description);
    EXPECT_EQ(description.bmWidth, 4);
    EXPECT_EQ(description.bmHeight, 3);

    // Two pixels wider than the bitmap, so that the background shows in columns 4 and 5.
    HWND window = createWindow(L"PaintClass", 6, 3);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    // Sends the paint message straight to the procedure, so no message loop is needed before the
    // count below.
    UpdateWindow(window);
    EXPECT_EQ(std::count(seen_.messages.begin(), seen_.messages.end(), WM_PAINT), 1);

    const fs::path png = machine_.root() / "window.png";
    ASSERT_TRUE(kestro::win32::headless::renderWindow(window, png));
    const auto rendered = kestro::test::readPng(png);
    ASSERT_TRUE(rendered);
    ASSERT_EQ(rendered->width, 6);
    EXPECT_EQ(rendered->pixels[0], 0xFF0000u);
    EXPECT_EQ(rendered->pixels[1], kTeal);
    EXPECT_EQ(rendered->pixels[5], 0xF0F0F0u);  // beyond the bitmap: the class background

    // Position and size are ignored because of the flags; only the place above other windows
    // changes.
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    DestroyWindow(window);
    expectQuitMessage();
    EXPECT_EQ(DeleteObject(seen_.bitmap), TRUE);

    const auto records = kestro::win32::headless::recordedWindows(machine_.root());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].className, "PaintClass");
    EXPECT_EQ(records[0].x, 10);
    EXPECT_EQ(records[0].y, 20);
    EXPECT_FALSE(records[0].topmost);
    EXPECT_TRUE(records[0].destroyed);
    EXPECT_EQ(records[0].events, (std::vector<std::string>{"create topmost", "show", "paint",
                                                           "notopmost", "destroy"}));
    ASSERT_FALSE(records[0].screenshot.empty());
    // The recorded screenshot must match what was rendered while the window was still open.
    EXPECT_EQ(kestro::test::readPng(records[0].screenshot)->pixels, rendered->pixels);
}

TEST_F(DisplayTest, TimersRunOnMachineTimeUntilTheQuitMessage) {
    seen_.bitmap = nullptr;
    HWND window = createWindow(L"TimerClass", 2, 2);
    ASSERT_NE(window, nullptr);
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    const auto hostStart = std::chrono::steady_clock::now();
    ASSERT_EQ(SetTimer(window, 1, 1000, nullptr), 1u);

    MSG message;
    BOOL result;
    // The result is 0 for the quit message and negative for an error. Both end the loop, and the
    // check below tells them apart.
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        DispatchMessageW(&message);
    }
    QueryPerformanceCounter(&after);
    const auto hostElapsed = std::chrono::steady_clock::now() - hostStart;

    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(seen_.timerTicks, 3);
    // Three one-second periods of machine time have passed on the machine's counter, while the
    // host, at a factor of 0.001, waited a thousandth of that.
    EXPECT_GE((after.QuadPart - before.QuadPart) / frequency.QuadPart, 3);
    EXPECT_LT(hostElapsed, std::chrono::seconds(3));
}

TEST_F(DisplayTest, ForegroundAndLockTimeout) {
    HWND window = createWindow(L"ForegroundClass", 1, 1);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    EXPECT_EQ(GetWindowThreadProcessId(nullptr, nullptr), 0u);
    EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), 0, TRUE));

    DWORD timeout = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0));
    EXPECT_EQ(timeout, 200000u);
    // Setting passes the value itself in the pointer argument, while reading passes the address of
    // a variable.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, (PVOID)(uintptr_t)0, 0));
    SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
    EXPECT_EQ(timeout, 0u);
    // Puts back the value found at the start, so that later code does not run with the changed
    // one.
    SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, (PVOID)(uintptr_t)200000, 0);

    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    DestroyWindow(window);
    expectQuitMessage();
    // Destroying the window in front leaves none in its place.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
}

// Bitmap files whose headers do not fit the file are refused before any pixel is read.
struct BadBitmap {
    const char* name;
    size_t offset;  // of the field to change
    std::vector<unsigned char> bytes;
    size_t truncateTo = 0;  // 0: keep the length
};

class BadBitmapTest : public testing::TestWithParam<BadBitmap> {};

TEST_P(BadBitmapTest, IsRefused) {
    kestro::test::TemporaryMachine machine;
    const fs::path file = machine.root() / "C" / "bad.bmp";
    // Starts from a valid file so that the one change made below is the only reason for a refusal.
    kestro::test::writeBitmap(file, kestro::test::solidImage(8, 8, kTeal));
    std::string data;
    {
        // The block closes the file before it is written again.
        std::ifstream in(file, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (size_t i = 0; i < GetParam().bytes.size(); ++i) {
        data[GetParam().offset + i] = static_cast<char>(GetParam().bytes[i]);
    }
    if (GetParam().truncateTo != 0) {
        data.resize(GetParam().truncateTo);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
    EXPECT_EQ(LoadImageW(nullptr, L"C:\\bad.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

// The headers take 14 + 40 = 54 bytes and each of the 8 rows takes 8 * 3 = 24, so the whole file
// has 246 bytes and the first row cuts off the last one. Numbers are stored low byte first: FF FF
// 00 00 is 65535, far beyond the file, and the huge width is the largest positive 32-bit value,
// whose row size no longer fits 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Headers, BadBitmapTest,
    testing::Values(
        BadBitmap{"RowsCutShort", 0, {}, 54 + 8 * 24 - 1}, BadBitmap{"HeaderCutShort", 0, {}, 40},
        BadBitmap{"PixelOffsetBeyondFile", 10, {0xff, 0xff, 0, 0}},
        BadBitmap{"InfoHeaderLongerThanFile", 14, {0xff, 0xff, 0, 0}},
        BadBitmap{"HugeWidth", 18, {0xff, 0xff, 0xff, 0x7f}},
        BadBitmap{"ZeroHeight", 22, {0, 0, 0, 0}}, BadBitmap{"EightBitsPerPixel", 28, {8, 0}},
        BadBitmap{"Compressed", 30, {1, 0, 0, 0}}, BadBitmap{"NotABitmap", 0, {'P', 'K'}}),
    [](const testing::TestParamInfo<BadBitmap>& info) { return info.param.name; });

}  // namespace
