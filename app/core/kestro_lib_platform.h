// What the service library binding needs from the system it runs on: the program's own folder
// (made the current folder before the library is loaded, and named to the library and to the
// started streaming application) and the switch that keeps the computer and its display awake.
// One body per flavour: core/kestro_lib_platform_mac.cpp, platform/win/kestro_lib_platform_win.cpp.
#pragma once

#include <QString>
#include <cstdint>

// Makes the program's own folder the current folder; leaves it as it is when the folder cannot
// be learned.
void setCurrentDirToModuleDir();

// The program's own folder as the system names it ("E:/tarpex", "/Volumes/KESTROZIVE/..."),
// with "/" separators; empty when it cannot be learned.
QString programFolderPath();

// Whether the program keeps the display awake, and the system's token for it where it has one.
struct PowerAssertion {
    bool held = false;
    uint32_t id = 0;
};

// Switches keeping the display awake on or off. Calls that change nothing do nothing.
void applyPowerState(bool on, PowerAssertion& assertion);
