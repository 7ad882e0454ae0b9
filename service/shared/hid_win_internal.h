// Device-tree helpers shared by the Windows back end's enumeration and its searches.
#pragma once

#include <windows.h>

#include <setupapi.h>

#include <functional>

// The interface classes walked here.
inline const GUID kHidInterfaceClass = {
    0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
inline const GUID kDiskInterfaceClass = {
    0x53f56307, 0xb6bf, 0x11d0, {0x94, 0xf2, 0x00, 0xa0, 0xc9, 0x1e, 0xfb, 0x8b}};

// Interface details larger than this are skipped.
inline constexpr DWORD kLargestInterfaceDetail = 1024;

struct HidInterfaceDetail {
    bool valid = false;
    char path[kLargestInterfaceDetail] = {};
    DWORD devInst = 0;
};

// Calls `visit` with the path and device node of every present interface of `interfaceClass`,
// in enumeration order, until it returns false. An interface whose detail cannot be read or is
// larger than kLargestInterfaceDetail is skipped; none is visited when they cannot be listed.
void hid_forEachInterface(const GUID& interfaceClass,
                          const std::function<bool(const HidInterfaceDetail&)>& visit);
