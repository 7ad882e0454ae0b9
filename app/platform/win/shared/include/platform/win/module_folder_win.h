// The folder of the running program, as Windows names it. Plain Win32, shared by the main program
// and the update tool, which both make it their current folder before they load a library.
#pragma once

#include <cstdlib>
#include <memory>

struct ModuleFolderDeleter {
    void operator()(wchar_t* text) const { std::free(text); }
};
using ModuleFolder = std::unique_ptr<wchar_t, ModuleFolderDeleter>;

// The running executable's folder, "\" at its end ("E:\tarpex.exe" gives "E:\"). The buffer grows
// in steps of 256 characters until the whole name fits; null when the name cannot be had.
ModuleFolder getModuleDirectory();

// Makes that folder the current folder; leaves the current folder as it is when the folder
// cannot be learned.
void setCurrentDirToModuleDir();
