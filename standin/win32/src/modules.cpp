/*
 * Loads libraries by their Windows names and looks up their functions, on top of the host's
 * dlopen. Two kinds of handle leave LoadLibraryA: the address of a BuiltInModule for a library
 * provided here, or whatever dlopen returned. GetProcAddress and FreeLibrary therefore ask
 * asBuiltIn which kind they hold before they turn to dlsym or dlclose. The built-in modules are
 * constant tables, so loading and freeing them keeps no count.
 */
#include "kestro_win32/modules.h"

#include <windows.h>

#include <hidsdi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include <dlfcn.h>

#include "kestro_win32/errors.h"
#include "library_search.h"

namespace {

constexpr std::string_view kSystemFolder = "C:\\Windows\\System32";

struct Export {
    const char* name;
    FARPROC address;
};

// Going through void* lets functions of different signatures share one table type; a caller has to
// cast the result back to the real signature before calling it.
template <typename Function>
FARPROC entry(Function function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

const Export kHidClassExports[] = {
    {"HidD_GetAttributes", entry(HidD_GetAttributes)},
    {"HidD_GetSerialNumberString", entry(HidD_GetSerialNumberString)},
    {"HidD_GetManufacturerString", entry(HidD_GetManufacturerString)},
    {"HidD_GetProductString", entry(HidD_GetProductString)},
    {"HidD_SetFeature", entry(HidD_SetFeature)},
    {"HidD_GetFeature", entry(HidD_GetFeature)},
    {"HidD_GetIndexedString", entry(HidD_GetIndexedString)},
    {"HidD_SetNumInputBuffers", entry(HidD_SetNumInputBuffers)},
    {"HidD_GetPreparsedData", entry(HidD_GetPreparsedData)},
    {"HidD_FreePreparsedData", entry(HidD_FreePreparsedData)},
    {"HidP_GetCaps", entry(HidP_GetCaps)},
};

// A library of the system that the stand-in provides itself.
struct BuiltInModule {
    const char* fileName;
    std::span<const Export> exports;
};

const BuiltInModule kHidClassLibrary{"hid.dll", kHidClassExports};

const BuiltInModule* const kBuiltInModules[] = {&kHidClassLibrary};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 0x7F can
               // be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The built-in module that `path` names: its file name in the system folder.
const BuiltInModule* builtInModule(std::string_view path) {
    for (const BuiltInModule* module : kBuiltInModules) {
        const std::string full = std::string(kSystemFolder) + "\\" + module->fileName;
        // The whole path has to match: "c:\windows\system32\HID.DLL" is built in, while a bare
        // "hid.dll" goes on to findLibrary.
        if (equalIgnoringCase(path, full)) {
            return module;
        }
    }
    return nullptr;
}

const BuiltInModule* asBuiltIn(HMODULE handle) {
    for (const BuiltInModule* module : kBuiltInModules) {
        if (handle == static_cast<const void*>(module)) {
            return module;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (lpLibFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (const BuiltInModule* module = builtInModule(lpLibFileName)) {
        // The descriptor's own address serves as the handle, which asBuiltIn later recognises by
        // comparing pointers.
        return const_cast<BuiltInModule*>(module);
    }
    const auto hostPath = kestro::win32::findLibrary(lpLibFileName);
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call.
    void* library = hostPath ? ::dlopen(hostPath->c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (library == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return library;
}

extern "C" FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    if (hModule == nullptr || lpProcName == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // This test has to precede dlsym, since a descriptor's address is no handle that dlopen gave
    // out.
    if (const BuiltInModule* module = asBuiltIn(hModule)) {
        for (const Export& item : module->exports) {
            if (std::strcmp(item.name, lpProcName) == 0) {
                return item.address;
            }
        }
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    auto address = reinterpret_cast<FARPROC>(::dlsym(hModule, lpProcName));
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return address;
}

extern "C" BOOL FreeLibrary(HMODULE hLibModule) {
    if (hLibModule == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return asBuiltIn(hLibModule) != nullptr || ::dlclose(hLibModule) == 0;
}

extern "C" UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
    const UINT length = static_cast<UINT>(kSystemFolder.size());
    // The folder has 19 characters: a buffer of 19 is left alone and the answer is 20, a buffer of
    // 20 is filled and the answer is 19.
    if (lpBuffer == nullptr || uSize <= length) {
        return length + 1;  // the size needed, terminator included
    }
    std::memcpy(lpBuffer, kSystemFolder.data(), length);
    lpBuffer[length] = '\0';
    return length;
}
