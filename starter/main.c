/* raskett: shows a splash, installs the update tool from its package when needed, and starts
 * it. Without a splash bitmap it does nothing. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "file_system.h"
#include "splash_window.h"
#include "tool_folder.h"
#include "tool_process.h"
#include "update_config.h"

/* Counted in wide characters, not bytes. */
enum { MODULE_NAME_STEP = 256 };

static const char gp_szIniFile[] = "update.ini";
static const LANGID gp_simplifiedChinese = 0x0804;

/* Makes the program's own folder the current folder. */
static void updateKestro_ProgramFolderEnter(void) {
    DWORD capacity = MODULE_NAME_STEP;
    wchar_t* name = NULL;
    wchar_t* cut;
    for (;;) {
        /* The result goes to a second variable because a failed realloc leaves the old block
           allocated, and name is still needed to free it. */
        wchar_t* grown = realloc(name, capacity * sizeof(wchar_t));
        DWORD length;
        if (grown == NULL) {
            free(name);
            return;
        }
        name = grown;
        length = GetModuleFileNameW(NULL, name, capacity);
        if (length == 0) {
            free(name);
            return;
        }
        /* A cut-off name is reported with a length equal to the capacity. A path of 300 characters
           fills 256, the buffer grows to 512, and the second try returns 300 and ends the loop. */
        if (length < capacity) {
            break;
        }
        capacity += MODULE_NAME_STEP;
    }
    cut = wcsrchr(name, L'\\');
    if (cut != NULL) {
        /* The backslash stays, so a program in the root of a drive yields "C:\" and not "C:",
           which would mean that drive's current folder. */
        cut[1] = L'\0';
        SetCurrentDirectoryW(name);
    }
    free(name);
}

/* The refusals of the start: 1 when raskett must end with exit code 1. */
static int updateKestro_Refused(const tUpdateKestroConfig* config) {
    if (config->zipFilePath == NULL) {
        printf("'update ini is data failed\n");
        return 1;
    }
    printf("zip path = %s\n", config->zipFilePath);
    switch (starter_entry_kind_of(config->zipFilePath)) {
        case STARTER_ENTRY_MISSING:
            printf("zip file can't find-2\n");
            return 1;
        case STARTER_ENTRY_FILE:
            break;
        default:
            /* Links, folders and other kinds arrive here; only what counts as a regular file goes
               on. */
            if (!starter_is_regular_file(config->zipFilePath)) {
                printf("zip file can't find-1\n");
                return 1;
            }
    }
    if (_updateKestro_AppRunningCheck() > 0) {
        printf("application is running\n");
        return 1;
    }
    return 0;
}

/* The splash bitmap to show, or null when there is none. */
static const char* updateKestro_SplashImage(const tUpdateKestroConfig* config) {
    /* The whole language identifier must match. If this image is not configured or not there, the
       general one below is tried. */
    if (GetUserDefaultUILanguage() == gp_simplifiedChinese && config->initSCImg != NULL &&
        _updateKestro_FileIsExist(config->initSCImg)) {
        printf("use initSCImg image\n");
        return config->initSCImg;
    }
    if (config->initImg != NULL && _updateKestro_FileIsExist(config->initImg)) {
        return config->initImg;
    }
    return NULL;
}

int wmain(int argc, wchar_t* argv[]) {
    const char* image;
    int exitCode = 0;
    (void)argc;
    (void)argv;
    /* This has to come first: update.ini is opened by a relative name. */
    updateKestro_ProgramFolderEnter();
    if (updateKestro_ConfigRead(gp_szIniFile, &_gp_stUpdateKestroConfig) != 0) {
        printf("can't load '%s'\n", gp_szIniFile);
        /* Freed after a failed read too, so updateKestro_ConfigFree must cope with whatever that
           read left behind. */
        updateKestro_ConfigFree(&_gp_stUpdateKestroConfig);
        return 1;
    }
    if (updateKestro_Refused(&_gp_stUpdateKestroConfig)) {
        exitCode = 1;
    } else if ((image = updateKestro_SplashImage(&_gp_stUpdateKestroConfig)) != NULL) {
        /* The install is started from inside the splash run. Without an image neither happens and
           the exit code stays 0. */
        exitCode = updateKestro_SplashRun(image, _gp_stUpdateKestroConfig.zipFilePath);
    }
    updateKestro_ConfigFree(&_gp_stUpdateKestroConfig);
    return exitCode;
}
