/*
 * Reads a program file's version text in three steps: it loads the whole version resource into a
 * buffer, takes the first language and code page pair from it, and uses that pair to build the
 * path of the version string. The pointers that the queries return lie inside the buffer, so it
 * must outlive them. The output is assigned only after the last query succeeds.
 */
#include "platform/win/exe_file_version.h"

#include <windows.h>

#include <QDebug>
#include <new>
#include <vector>

#include "core/tarpex_log_categories.h"
#include "platform/win/wide_text.h"

namespace {

// One language and code page pair of "\VarFileInfo\Translation".
struct LanguageCodePage {
    // The order and the 16-bit size of both fields must match the resource bytes, which are read
    // through this type.
    WORD language;
    WORD codePage;
};

}  // namespace

bool readExeFileVersion(const QString& path, QString& version) {
    const std::basic_string<WCHAR> fileName = toWideUnits(path);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &handle);
    if (size == 0) {
        return false;
    }
    std::vector<BYTE> information;
    try {
        information.assign(size, 0);
    } catch (const std::bad_alloc&) {
        // The size comes from the file itself, so an allocation that cannot be met counts as an
        // unreadable version.
        return false;
    }
    if (!GetFileVersionInfoW(fileName.c_str(), handle, size, information.data())) {
        qCDebug(tarpexCoreLog, "GetFileVersionInfoW = FALSE\n");
        return false;
    }
    LPVOID translation = nullptr;
    UINT translationLength = 0;
    if (!VerQueryValueW(information.data(),
                        toWideUnits(QStringLiteral("\\VarFileInfo\\Translation")).c_str(),
                        &translation, &translationLength) ||
        translationLength < sizeof(LanguageCodePage)) {
        qCDebug(tarpexCoreLog, "lang = FALSE\n");
        return false;
    }
    const auto* first = static_cast<const LanguageCodePage*>(translation);
    // Each number becomes four hexadecimal digits with leading zeros: language 0x0409 and code
    // page 0x04B0 give "040904b0".
    const QString query = QStringLiteral("\\StringFileInfo\\%1%2\\FileVersion")
                              .arg(first->language, 4, 16, QLatin1Char('0'))
                              .arg(first->codePage, 4, 16, QLatin1Char('0'));
    LPVOID value = nullptr;
    UINT valueLength = 0;
    if (!VerQueryValueW(information.data(), toWideUnits(query).c_str(), &value, &valueLength)) {
        qCDebug(tarpexCoreLog, "FileVersion = FALSE\n");
        return false;
    }
    version = fromWideUnits(static_cast<const WCHAR*>(value), valueLength);
    qCDebug(tarpexCoreLog) << "FileVersion =" << version;
    return true;
}
