// The walk over USB host controllers, hubs and ports that finds a device by its ids and driver
// key and reads its serial string descriptor. The identity lookup and the HID layer share it.
#pragma once

#include <windows.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Opens "\\.\HCD0" to "\\.\HCD9" in turn and walks each (EnumerateHostController) until the
// device is found. 1 when found and its serial copied to `out` (always terminated), else 0.
int SearchHostControllersForSerial(const char* driverKeyName, char* out, int outLen, int vid,
                                   int pid);

// Walks ports 1 to `numberOfPorts` of `hub`, descending into hubs; `depth` counts the hub level
// (0 at the root hub). 1 when the device was found and its serial copied to `out`.
int GetPortData(HANDLE hub, int numberOfPorts, int depth, const char* driverKeyName, char* out,
                int outLen, int vid, int pid);

// The driver key of the device on `port` of `hub` as a new ANSI string that the caller frees
// with free(), or null.
char* GetDriverKeyName(HANDLE hub, int port);

// Reads string descriptor `stringIndex` of the device on `port` into `out` as ANSI text (always
// terminated). `*languageId` caches the device's first language: 0 makes the call read it from
// string descriptor 0 first. A request that fails in that language is repeated with language 0.
// 1 on success, else 0.
int DisplayStringDescriptor(HANDLE hub, int port, uint16_t* languageId, int stringIndex, char* out,
                            int outLen);

// A new ANSI copy (system code page, no best-fit characters) of the first `byteLen` bytes of
// `text`, freed by the caller with free(); null when it cannot be converted.
char* WideStrToMultiStr(const wchar_t* text, int byteLen);

#ifdef __cplusplus
}
#endif
