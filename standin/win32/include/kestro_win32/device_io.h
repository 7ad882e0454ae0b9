// Device control requests; the request codes and their structures are in winioctl.h (storage)
// and usbioctl.h (USB hubs and host controllers).
#pragma once

#include "kestro_win32/base_types.h"

KESTRO_WIN32_API BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer,
                                      DWORD nInBufferSize, LPVOID lpOutBuffer, DWORD nOutBufferSize,
                                      LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped);
