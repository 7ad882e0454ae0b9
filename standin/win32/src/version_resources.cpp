/*
 * Answers the version-information calls from the marker line of a host file. The size call and the
 * data call each resolve the path, read the marker and build the block afresh; nothing is kept
 * between them. VerQueryValueW then works on the caller's copy alone and hands out pointers into
 * it, so that buffer must outlive the results. The writer of the block and its reader must agree
 * on order, rounding and lengths.
 */
#include "kestro_win32/version_resources.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host_path_resolution.h"
#include "kestro_win32/errors.h"
#include "utf16.h"
#include "version_marker.h"

namespace kestro::win32 {

namespace {

// The version block handed to the caller. Its layout is ours (callers only pass it to
// VerQueryValueW): a header, the translation pairs, then each string as its name and value,
// WCHAR text with terminators, every part aligned for WCHAR.
struct BlockHeader {
    char magic[8];
    uint32_t size;
    uint32_t translationCount;
    uint32_t stringCount;
};
struct StringHeader {
    uint32_t nameLength;   // WCHARs, terminator included
    uint32_t valueLength;  // WCHARs, terminator included
};
constexpr char kMagic[8] = "KVERBLK";

template <typename T>
void append(std::vector<unsigned char>& block, const T* data, size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    block.insert(block.end(), bytes, bytes + count * sizeof(T));
}

std::vector<unsigned char> buildBlock(const VersionMarker& marker) {
    // Room for the header is kept at the front; it is filled in last, when the total size is
    // known.
    std::vector<unsigned char> block(sizeof(BlockHeader));
    for (const auto& [language, codePage] : marker.translations) {
        const WORD pair[2] = {language, codePage};
        append(block, pair, 2);
    }
    for (const auto& [name, value] : marker.strings) {
        const std::wstring wideName = toUtf16Units(name);
        const std::wstring wideValue = toUtf16Units(value);
        // Rounds the size up to the next multiple of the WCHAR alignment: with an alignment of 4,
        // 21 becomes 24 and 24 stays. VerQueryValueW repeats this rounding to find the same
        // offset, so the two must change together.
        block.resize((block.size() + alignof(WCHAR) - 1) / alignof(WCHAR) * alignof(WCHAR));
        const StringHeader header{static_cast<uint32_t>(wideName.size() + 1),
                                  static_cast<uint32_t>(wideValue.size() + 1)};
        append(block, &header, 1);
        append(block, wideName.c_str(), wideName.size() + 1);
        append(block, wideValue.c_str(), wideValue.size() + 1);
    }
    BlockHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.size = static_cast<uint32_t>(block.size());
    header.translationCount = static_cast<uint32_t>(marker.translations.size());
    header.stringCount = static_cast<uint32_t>(marker.strings.size());
    std::memcpy(block.data(), &header, sizeof header);
    return block;
}

// Builds the block for a file, or sets the last error that both callers pass on by just returning
// failure: one code for a path that does not resolve, another for a file without a usable marker.
std::optional<std::vector<unsigned char>> blockOfFile(LPCWSTR fileName) {
    const auto path = resolveHostPath(fileName);
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    const auto marker = readVersionMarker(*path);
    if (!marker) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return std::nullopt;
    }
    return buildBlock(*marker);
}

// Folds only the letters A to Z; other characters must match exactly.
bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

// Splits "\A\B\C" into its parts; both separators are accepted.
std::vector<std::wstring_view> partsOf(std::wstring_view path) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    // Empty parts are dropped, so a leading or doubled separator does not matter:
    // "\StringFileInfo\040904b0\FileVersion" gives three parts. The parts are views into the
    // caller's text.
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring_view::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Spells a translation pair as the name of its string table, the highest digit first: 0x0409 and
// 0x04b0 give "040904b0".
std::wstring stringTableName(const WORD* pair) {
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring name;
    for (int i = 0; i < 2; ++i) {
        for (int shift = 12; shift >= 0; shift -= 4) {
            name += kDigits[(pair[i] >> shift) & 0xf];
        }
    }
    return name;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

// Builds the whole block just to measure it. Zero means failure, with the last error set by
// blockOfFile.
extern "C" DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle) {
    if (handle != nullptr) {
        *handle = 0;
    }
    const auto block = blockOfFile(fileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

extern "C" BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD size, LPVOID data) {
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto block = blockOfFile(fileName);
    if (!block) {
        return FALSE;
    }
    // The block is new, and the file may have changed since the caller asked for the size, so the
    // buffer is measured against this block. A larger buffer is accepted.
    if (size < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    return TRUE;
}

extern "C" BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length) {
    if (block == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr) {
        return FALSE;
    }
    const auto* bytes = static_cast<const unsigned char*>(block);
    BlockHeader header;
    std::memcpy(&header, bytes, sizeof header);
    // The magic tells a block built here from other data; its terminator is the eighth byte
    // compared.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        return FALSE;
    }
    const auto* translations = reinterpret_cast<const WORD*>(bytes + sizeof header);
    const auto parts = partsOf(subBlock);
    // The length of the translations is in bytes, 4 for one pair, while a string's length below is
    // in WCHARs with its terminator. Without translations the path falls through to the next check
    // and fails there, having two parts and not three.
    if (parts.size() == 2 && equalsIgnoringCase(parts[0], L"VarFileInfo") &&
        equalsIgnoringCase(parts[1], L"Translation") && header.translationCount > 0) {
        *buffer = const_cast<WORD*>(translations);
        *length = header.translationCount * 2 * sizeof(WORD);
        return TRUE;
    }
    if (parts.size() != 3 || !equalsIgnoringCase(parts[0], L"StringFileInfo")) {
        return FALSE;
    }
    // The string table exists for each declared translation; all share the strings.
    bool tableExists = false;
    // With no translation declared no table name can match, so the strings cannot be reached.
    for (uint32_t i = 0; i < header.translationCount; ++i) {
        tableExists =
            tableExists || equalsIgnoringCase(parts[1], stringTableName(translations + 2 * i));
    }
    if (!tableExists) {
        return FALSE;
    }
    // The strings start right behind the pairs: a header of 20 bytes and one pair of 4 put the
    // first at offset 24.
    size_t offset = sizeof header + header.translationCount * 2 * sizeof(WORD);
    for (uint32_t i = 0; i < header.stringCount; ++i) {
        offset = (offset + alignof(WCHAR) - 1) / alignof(WCHAR) * alignof(WCHAR);
        StringHeader string;
        std::memcpy(&string, bytes + offset, sizeof string);
        const auto* name = reinterpret_cast<const WCHAR*>(bytes + offset + sizeof string);
        const WCHAR* value = name + string.nameLength;
        // The stored length counts the terminator, which is left out of the comparison. Of several
        // strings with the same name the first is found.
        if (equalsIgnoringCase(parts[2], std::wstring_view(name, string.nameLength - 1))) {
            *buffer = const_cast<WCHAR*>(value);
            *length = string.valueLength;
            return TRUE;
        }
        // Steps over header, name and value to the end of this string; the next round aligns the
        // offset again.
        offset += sizeof string + (string.nameLength + string.valueLength) * sizeof(WCHAR);
    }
    return FALSE;
}
