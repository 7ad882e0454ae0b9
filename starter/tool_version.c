/*
 * Reads the version text of an executable and orders two such texts by number. The path is widened
 * for the wide version API, the version block is loaded into a heap buffer, and the string found
 * in it is copied out as ANSI text before the block is freed. The comparison is separate and works
 * on text from any source, splitting it into a fixed number of parts.
 */
#include "tool_version.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Further parts are ignored: 1.2.3.4.5 compares equal to 1.2.3.4. */
enum { VERSION_PARTS = 4 };

/* The path as UTF-16 text in a new buffer, null on failure. */
static wchar_t* updateKestro_Widen(const char* text) {
    /* With -1 as the input length the count includes the terminator, so the buffer needs no extra
       element and the second call must return the same count. */
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    wchar_t* wide;
    if (length <= 0 || (wide = malloc(sizeof(wchar_t) * (size_t)length)) == NULL) {
        return NULL;
    }
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, length) != length) {
        free(wide);
        return NULL;
    }
    return wide;
}

static char* updateKestro_Narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, NULL, 0, NULL, NULL);
    char* narrow;
    if (length <= 0 || (narrow = malloc((size_t)length)) == NULL) {
        return NULL;
    }
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, length, NULL, NULL) != length) {
        free(narrow);
        return NULL;
    }
    return narrow;
}

/* The "FileVersion" string of a version block, as a new ANSI copy. */
static char* updateKestro_BlockFileVersion(const void* block) {
    WORD* translation = NULL;
    UINT length = 0;
    wchar_t* value = NULL;
    char subBlock[64];
    wchar_t* wideSubBlock;
    char* version = NULL;
    /* The table holds pairs of language and code page; the first pair is used, and fewer than 4
       bytes hold no pair. */
    if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", (LPVOID*)&translation, &length) ||
        length < 2 * sizeof(WORD)) {
        printf("lang = FALSE\n");
        return NULL;
    }
    /* A pair of 0x0409 and 0x04b0 gives "\StringFileInfo\040904b0\FileVersion", 36 characters,
       which fits the buffer. */
    snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
             translation[1], "FileVersion");
    wideSubBlock = updateKestro_Widen(subBlock);
    if (wideSubBlock != NULL && VerQueryValueW(block, wideSubBlock, (LPVOID*)&value, &length) &&
        length > 0) {
        /* `value` points into `block`, which the caller frees, so the text has to be copied here. */
        version = updateKestro_Narrow(value);
    } else {
        printf("FileVersion = FALSE\n");
    }
    free(wideSubBlock);
    return version;
}

int _updateKestro_AppFileVersionGet(const char* pFilePath, char** version) {
    wchar_t* widePath = updateKestro_Widen(pFilePath);
    DWORD handle = 0;
    DWORD size;
    void* block;
    /* The early returns leave *version as the caller set it; a caller that frees it regardless
       must set it to null beforehand. */
    if (widePath == NULL) {
        return 0;
    }
    size = GetFileVersionInfoSizeW(widePath, &handle);
    if (size == 0) {
        printf("_updateKestro_AppFileVersionGet - failed1 pFilePath = %s\n", pFilePath);
        free(widePath);
        return 0;
    }
    block = malloc(size);
    if (block == NULL) {
        printf("_updateKestro_AppFileVersionGet - failed2 pFilePath = %s\n", pFilePath);
        free(widePath);
        return 0;
    }
    *version = NULL;
    if (GetFileVersionInfoW(widePath, handle, size, block)) {
        *version = updateKestro_BlockFileVersion(block);
    } else {
        printf("GetFileVersionInfoW = FALSE\n");
    }
    free(block);
    free(widePath);
    return *version != NULL;
}

/* Reads up to four parts; a part that is no number ends the reading, the rest count as 0. */
static void updateKestro_VersionParts(const char* text, unsigned long parts[VERSION_PARTS]) {
    int i;
    for (i = 0; i < VERSION_PARTS; ++i) {
        parts[i] = 0;
    }
    for (i = 0; i < VERSION_PARTS && text != NULL; ++i) {
        char* end;
        parts[i] = strtoul(text, &end, 10);
        /* "3.x.7" gives 3, 0, 0, 0: at "x" strtoul converts nothing and leaves `end` on the
           letter, which is no dot, so the 7 is not read. */
        text = (*end == '.') ? end + 1 : NULL;
    }
}

int updateKestro_VersionCompare(const char* first, const char* second) {
    unsigned long a[VERSION_PARTS];
    unsigned long b[VERSION_PARTS];
    int i;
    updateKestro_VersionParts(first, a);
    updateKestro_VersionParts(second, b);
    /* The first differing part decides, by number and not by text: 1.10 is newer than 1.9, because
       10 > 9. */
    for (i = 0; i < VERSION_PARTS; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}
