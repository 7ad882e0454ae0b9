/*
 * Converts text between UTF-16 units and bytes for the two Win32 conversion calls. Both take the
 * same path: check the arguments, turn the input length into an explicit count, convert the whole
 * text into a temporary string, then either report its size or copy it to the caller's buffer.
 * Failures leave through one helper that sets the last error and gives 0.
 */
#include "kestro_win32/code_pages.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "kestro_win32/errors.h"
#include "utf16.h"

using namespace kestro::win32;

namespace {

// The ANSI and OEM code pages of this host are UTF-8.
bool isKnownCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_UTF8;
}

int failWith(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

extern "C" int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr,
                                   int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                   LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar) {
    if (!isKnownCodePage(CodePage) || lpWideCharStr == nullptr || cchWideChar == 0 ||
        cchWideChar < -1 || cbMultiByte < 0 || (lpMultiByteStr == nullptr && cbMultiByte != 0)) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    // UTF-8 takes neither best-fit flags nor default characters.
    if (CodePage == CP_UTF8 && dwFlags != 0) {
        return failWith(ERROR_INVALID_FLAGS);
    }
    if (CodePage == CP_UTF8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr)) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    // -1: the text up to and including its terminating NUL.
    const size_t count =
        cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    // The count decides whether a NUL is converted: L"hi" passed with -1 gives 3 bytes, passed
    // with 2 it gives 2 bytes and no terminator.
    const std::string text = fromUtf16Units(std::wstring_view(lpWideCharStr, count));
    // Only CP_ACP and CP_OEMCP get here with a non-null pointer, as the check above refuses it for
    // CP_UTF8.
    if (lpUsedDefaultChar != nullptr) {
        *lpUsedDefaultChar = FALSE;
    }
    if (cbMultiByte == 0) {
        return static_cast<int>(text.size());
    }
    // Nothing is copied in part, so the output buffer is untouched on this failure.
    if (text.size() > static_cast<size_t>(cbMultiByte)) {
        return failWith(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(lpMultiByteStr, text.data(), text.size());
    return static_cast<int>(text.size());
}

extern "C" int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr,
                                   int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar) {
    if (!isKnownCodePage(CodePage) || lpMultiByteStr == nullptr || cbMultiByte == 0 ||
        cbMultiByte < -1 || cchWideChar < 0 || (lpWideCharStr == nullptr && cchWideChar != 0)) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    const size_t count =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const std::wstring units = toUtf16Units(std::string_view(lpMultiByteStr, count));
    // A size of 0 asks for the needed length, counted in wide units; only then may lpWideCharStr
    // be null.
    if (cchWideChar == 0) {
        return static_cast<int>(units.size());
    }
    if (units.size() > static_cast<size_t>(cchWideChar)) {
        return failWith(ERROR_INSUFFICIENT_BUFFER);
    }
    std::wmemcpy(lpWideCharStr, units.data(), units.size());
    return static_cast<int>(units.size());
}
