/*
 * Answers FormatMessageA and FormatMessageW from a fixed table of English texts, and supplies
 * LocalAlloc and LocalFree on the C heap. Both format calls take the same path: systemMessage
 * looks the code up, and deliver copies the text out in the caller's character type. When deliver
 * allocates the buffer itself it uses LocalAlloc, so the caller has to release that buffer with
 * LocalFree. Failures return 0 and leave the reason in the last error.
 */
#include "kestro_win32/error_messages.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kestro_win32/errors.h"
#include "utf16.h"

namespace {

struct Message {
    DWORD code;
    const char* text;
};

// The system's texts for the errors the suite's calls can end with; each ends in a line break
// as the system's do.
constexpr Message kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, "Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY,
     "Not enough memory resources are available to process this command.\r\n"},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_SEM_TIMEOUT, "The semaphore timeout period has expired.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {ERROR_OPERATION_ABORTED,
     "The I/O operation has been aborted because of either a thread exit or an application "
     "request.\r\n"},
    {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state.\r\n"},
    {ERROR_IO_PENDING, "Overlapped I/O operation is in progress.\r\n"},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected.\r\n"},
    {ERROR_NOT_FOUND, "Element not found.\r\n"},
    {ERROR_INVALID_USER_BUFFER,
     "The supplied user buffer is not valid for the requested operation.\r\n"},
};

// Scans from the top and returns the first match, so a code should have one entry only. The result
// points to a literal and must not be freed.
const char* messageOf(DWORD code) {
    for (const Message& message : kMessages) {
        if (message.code == code) {
            return message.text;
        }
    }
    return nullptr;
}

// Writes `text` (in characters of CharT) as FormatMessage does: into a new local buffer, or into
// the caller's buffer of `size` characters. Returns the character count without the NUL.
template <typename CharT>
DWORD deliver(const std::basic_string<CharT>& text, DWORD flags, CharT* buffer, DWORD size) {
    // Counts the NUL too. "Access is denied." with its line break is 19 characters, so 20 bytes
    // are copied for char and 40 for a two-byte character.
    const size_t bytes = (text.size() + 1) * sizeof(CharT);
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // In this mode `buffer` is really the address of the caller's pointer, passed under the
        // type of a character buffer. The copy's address is written through it, and `size` plays
        // no part.
        if (buffer == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        auto* copy = static_cast<CharT*>(LocalAlloc(LMEM_FIXED, bytes));
        if (copy == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(copy, text.c_str(), bytes);
        *reinterpret_cast<CharT**>(buffer) = copy;
        return static_cast<DWORD>(text.size());
    }
    // The NUL needs room as well: a text of 19 characters fits a buffer of 20 but not one of 19.
    // Nothing is written when it does not fit.
    if (buffer == nullptr || size <= text.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), bytes);
    return static_cast<DWORD>(text.size());
}

// Only messages from the system table are offered: the suite formats nothing else.
const char* systemMessage(DWORD flags, DWORD code) {
    // Without the FROM_SYSTEM flag the table is not consulted, and the call ends like one for an
    // unknown code.
    const char* text = (flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 ? messageOf(code) : nullptr;
    if (text == nullptr) {
        SetLastError(ERROR_NOT_FOUND);  // "the system cannot find message text"
    }
    return text;
}

}  // namespace

extern "C" DWORD FormatMessageA(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPSTR lpBuffer,
                                DWORD nSize, va_list*) {
    const char* text = systemMessage(dwFlags, dwMessageId);
    return text == nullptr ? 0 : deliver(std::string(text), dwFlags, lpBuffer, nSize);
}

extern "C" DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer,
                                DWORD nSize, va_list*) {
    const char* text = systemMessage(dwFlags, dwMessageId);
    // The table's texts are plain ASCII, so widening them keeps the character count.
    return text == nullptr ? 0
                           : deliver(kestro::win32::toUtf16Units(text), dwFlags, lpBuffer, nSize);
}

extern "C" HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    // calloc serves LMEM_ZEROINIT because malloc leaves the contents undefined.
    void* memory = (uFlags & LMEM_ZEROINIT) != 0 ? std::calloc(1, uBytes) : std::malloc(uBytes);
    if (memory == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return memory;
}

// Takes only memory from LocalAlloc, or null, which free ignores. A null result means success.
extern "C" HLOCAL LocalFree(HLOCAL hMem) {
    std::free(hMem);
    return nullptr;
}
