/*
 * Decides whether the package has to be installed, installs it if so, and starts whatever tool is
 * then present. _updateKestro_Handle finds the public and temporary folders, builds the paths once
 * into a tUpdatePaths and passes that to the version check. The check may leave a copy of the
 * package's tool in the temporary folder, which the handler removes at the end. A failed install
 * does not prevent the start: the presence of the tool file alone decides that.
 */
#include "update_handle.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "file_system.h"
#include "tool_folder.h"
#include "tool_install.h"
#include "tool_process.h"
#include "tool_version.h"

/* Filled by updateKestro_ToolStart, which zeroes it first, so after a failed start its handles are
   null. */
PROCESS_INFORMATION gPi;

static const char gp_szPublicFallback[] = "C:\\Users\\Public";
static const char gp_szInstallName[] = "Velmo";
static const char gp_szToolFolderName[] = "manualUpdateKestro";
static const char gp_szToolName[] = "mendor.exe";

/* Four of the paths are on disk; `toolEntry` is relative, the name of the tool inside the package.
   With the public folder "C:/Users/Public", `tool` becomes
   "C:/Users/Public/Velmo/manualUpdateKestro/mendor.exe". */
typedef struct {
    char installFolder[MAX_PATH];
    char toolFolder[MAX_PATH];
    char tool[MAX_PATH];
    char toolEntry[MAX_PATH];
    char temporaryCopy[MAX_PATH];
} tUpdatePaths;

/* Turns every backslash of `path` into "/". */
static void updateKestro_ForwardSlashes(char* path) {
    for (; *path != '\0'; ++path) {
        if (*path == '\\') {
            *path = '/';
        }
    }
}

/* A new copy of `text` with forward slashes; null without memory. */
static char* updateKestro_FolderCopy(const char* text) {
    char* copy = malloc(strlen(text) + 1);
    if (copy != NULL) {
        strcpy(copy, text);
        updateKestro_ForwardSlashes(copy);
    }
    return copy;
}

/* An environment folder with forward slashes; null when it is not set. */
static char* updateKestro_EnvironmentFolder(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, NULL, 0);
    char* value;
    if (size == 0 || (value = malloc(size)) == NULL) {
        return NULL;
    }
    /* The first call counts the terminator and the second does not: a 15-character value gives 16,
       then 15. Any other result means the variable changed between the calls, and the buffer is
       dropped. */
    if (GetEnvironmentVariableA(name, value, size) + 1 != size) {
        free(value);
        return NULL;
    }
    updateKestro_ForwardSlashes(value);
    return value;
}

/* The system's temporary folder, without its final separator, when TEMP is not set. */
static char* updateKestro_TemporaryFallback(void) {
    const DWORD size = GetTempPathA(0, NULL);
    char* value;
    DWORD length;
    if (size == 0 || (value = malloc(size)) == NULL) {
        return NULL;
    }
    length = GetTempPathA(size, value);
    /* A length of `size` or more means the path grew after it was measured and `value` was not
       filled. */
    if (length == 0 || length >= size) {
        free(value);
        return NULL;
    }
    updateKestro_ForwardSlashes(value);
    /* The paths are joined with "/", so "C:/Temp/" is cut to "C:/Temp" to avoid a double
       separator. This test relies on the slashes having been turned just before. */
    if (value[length - 1] == '/') {
        value[length - 1] = '\0';
    }
    return value;
}

static int updateKestro_PathsBuild(tUpdatePaths* paths, const char* publicFolder,
                                   const char* temporaryFolder) {
    /* All five paths are formatted first and their lengths checked together below; one path that
       was cut makes the whole set unusable. */
    const int lengths[] = {
        snprintf(paths->installFolder, MAX_PATH, "%s/%s", publicFolder, gp_szInstallName),
        snprintf(paths->toolFolder, MAX_PATH, "%s/%s/%s", publicFolder, gp_szInstallName,
                 gp_szToolFolderName),
        snprintf(paths->tool, MAX_PATH, "%s/%s/%s/%s", publicFolder, gp_szInstallName,
                 gp_szToolFolderName, gp_szToolName),
        snprintf(paths->toolEntry, MAX_PATH, "%s/%s", gp_szToolFolderName, gp_szToolName),
        snprintf(paths->temporaryCopy, MAX_PATH, "%s/%s", temporaryFolder, gp_szToolName),
    };
    size_t i;
    for (i = 0; i < sizeof lengths / sizeof lengths[0]; ++i) {
        if (lengths[i] < 0 || lengths[i] >= MAX_PATH) {
            return 0;
        }
    }
    return 1;
}

/* Whether the package must be installed over the installed tool: when no version can be read
 * from the installed tool, or the package's copy of it is newer or has no readable version. */
static int updateKestro_InstallNeeded(const char* zipFilePath, const tUpdatePaths* paths) {
    char* installedVersion = NULL;
    char* packageVersion = NULL;
    int needed = 1;
    /* When the version read fails, `installedVersion` is still null, so this return has nothing to
       free. */
    if (!_updateKestro_FileIsExist(paths->tool) ||
        !_updateKestro_AppFileVersionGet(paths->tool, &installedVersion)) {
        return 1;
    }
    printf("pDetectToolVersion = %s\n", installedVersion);
    /* `needed` stays 1 when the entry cannot be extracted or its copy has no version. With both
       versions known, package 1.10 over installed 1.9 is an install, while an equal or older
       package is not. */
    if (updateKestro_PackageExtractEntry(zipFilePath, paths->toolEntry, paths->temporaryCopy) ==
            PACKAGE_OK &&
        _updateKestro_AppFileVersionGet(paths->temporaryCopy, &packageVersion)) {
        printf("package tool version = %s\n", packageVersion);
        needed = updateKestro_VersionCompare(packageVersion, installedVersion) > 0;
    }
    free(installedVersion);
    free(packageVersion);
    return needed;
}

void _updateKestro_Handle(const char* zipFilePath) {
    tUpdatePaths paths;
    char* publicFolder = updateKestro_EnvironmentFolder("PUBLIC");
    char* temporaryFolder = updateKestro_EnvironmentFolder("TEMP");
    if (publicFolder == NULL) {
        printf("initial flag env path get failed\n");
        publicFolder = updateKestro_FolderCopy(gp_szPublicFallback);
    }
    if (temporaryFolder == NULL) {
        temporaryFolder = updateKestro_TemporaryFallback();
    }
    /* Either folder can still be null here if memory ran out; free accepts null, so one exit
       serves all these cases. */
    if (publicFolder == NULL || temporaryFolder == NULL ||
        !updateKestro_PathsBuild(&paths, publicFolder, temporaryFolder)) {
        printf("the install paths cannot be built\n");
        free(publicFolder);
        free(temporaryFolder);
        return;
    }
    if (updateKestro_InstallNeeded(zipFilePath, &paths)) {
        const tPackageResult result = updateKestro_PackageInstall(
            zipFilePath, paths.installFolder, gp_szToolFolderName, paths.toolEntry);
        if (result != PACKAGE_OK) {
            printf("the package was not installed (reason %d); the installed tool is kept\n",
                   (int)result);
        }
    }
    /* Checked again after the install step, because that step may have put the first tool in place
       or failed with an older one still there. */
    if (_updateKestro_FileIsExist(paths.tool)) {
        updateKestro_ToolStart(paths.tool, &gPi);
    } else {
        printf("no tool is installed, nothing is started\n");
    }
    /* The copy exists only if the version check got as far as extracting it, so its absence is no
       error. */
    if (starter_entry_kind_of(paths.temporaryCopy) != STARTER_ENTRY_MISSING &&
        starter_remove_file(paths.temporaryCopy) != 0) {
        printf("the temporary copy could not be deleted: %s\n", paths.temporaryCopy);
    }
    free(publicFolder);
    free(temporaryFolder);
}
