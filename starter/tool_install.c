/*
 * Installs a package in stages: unpack into a scratch folder, swap the tool folder, merge the
 * rest. The scratch folder lies inside the install folder, so the later stages rename entries
 * within one tree. The swap has to come before the merge: it takes the tool folder out of the
 * scratch folder, and the merge then moves what is left. Once unpacking has been tried, the
 * scratch folder is deleted whatever the outcome.
 */
#include "tool_install.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "file_system.h"
#include "tool_folder.h"

static const char gp_szUnpackFolder[] = ".raskett-unpack";
static const char gp_szReplacedSuffix[] = ".raskett-replaced";

/* `path` must have room for MAX_PATH characters. A result of 0 means the joined path was cut and
   must not be used. */
static int updateKestro_Join(char* path, const char* folder, const char* name) {
    const int length = snprintf(path, MAX_PATH, "%s/%s", folder, name);
    return length >= 0 && length < MAX_PATH;
}

/* Moves everything in `from` into `to`: files replace files, folders are merged. */
static int updateKestro_MergeFolder(const char* from, const char* to) {
    char source[MAX_PATH];
    char target[MAX_PATH];
    const char* name;
    int result = 0;
    starter_folder* folder = starter_open_folder(from);
    if (folder == NULL) {
        return -1;
    }
    while (result == 0 && (name = starter_next_name(folder)) != NULL) {
        starter_entry_kind existing;
        if (!updateKestro_Join(source, from, name) || !updateKestro_Join(target, to, name)) {
            result = -1;
            break;
        }
        existing = starter_entry_kind_of(target);
        /* Two real folders are merged entry by entry; a target that is a link to a folder has the
           link kind and falls through to removal. The emptied source folder stays behind and goes
           with the unpack folder. */
        if (starter_entry_kind_of(source) == STARTER_ENTRY_FOLDER &&
            existing == STARTER_ENTRY_FOLDER) {
            result = updateKestro_MergeFolder(source, target);
            continue;
        }
        /* A link or a folder in the way is removed itself, never followed. */
        if (existing == STARTER_ENTRY_LINK || existing == STARTER_ENTRY_FOLDER) {
            result = _updateKestro_recursiveDelete(target);
        }
        /* A plain file at `target` is still there at this point; replacing it is left to
           starter_rename. */
        if (result == 0) {
            result = starter_rename(source, target);
        }
    }
    starter_close_folder(folder);
    return result;
}

/* Puts the unpacked tool folder in place of the installed one; the installed one comes back
 * when the new one cannot be moved in. */
static int updateKestro_SwapToolFolder(const char* unpacked, const char* installed) {
    char replaced[MAX_PATH];
    const int kept = starter_entry_kind_of(installed) != STARTER_ENTRY_MISSING;
    const int length = snprintf(replaced, sizeof replaced, "%s%s", installed, gp_szReplacedSuffix);
    if (length < 0 || (size_t)length >= sizeof replaced) {
        return -1;
    }
    /* Frees the backup name of what an earlier run left. For an installed folder "Velmo/tool" the
       backup is "Velmo/tool.raskett-replaced", a sibling. */
    _updateKestro_recursiveDelete(replaced);
    if (kept && starter_rename(installed, replaced) != 0) {
        return -1;
    }
    if (starter_rename(unpacked, installed) != 0) {
        if (kept && starter_rename(replaced, installed) != 0) {
            printf("the installed tool folder could not be put back: %s\n", replaced);
        }
        return -1;
    }
    /* The new folder is already in place, so a backup that cannot be deleted is reported without
       failing the swap. */
    if (kept && _updateKestro_recursiveDelete(replaced) != 0) {
        printf("the replaced tool folder could not be deleted whole: %s\n", replaced);
    }
    return 0;
}

tPackageResult updateKestro_PackageInstall(const char* package, const char* installFolder,
                                           const char* toolFolderName, const char* toolEntry) {
    char unpackFolder[MAX_PATH];
    char unpackedTool[MAX_PATH];
    char installedTool[MAX_PATH];
    tPackageResult result;
    if (!updateKestro_Join(unpackFolder, installFolder, gp_szUnpackFolder) ||
        !updateKestro_Join(unpackedTool, unpackFolder, toolFolderName) ||
        !updateKestro_Join(installedTool, installFolder, toolFolderName)) {
        return PACKAGE_WRITE_FAILED;
    }
    /* A leftover of an interrupted run goes first. */
    if (starter_make_folder(installFolder) != 0 ||
        _updateKestro_recursiveDelete(unpackFolder) != 0 ||
        starter_make_folder(unpackFolder) != 0) {
        return PACKAGE_WRITE_FAILED;
    }
    /* Nothing installed has been moved up to here, so a package that fails to unpack leaves the
       installed tool alone. */
    result = updateKestro_PackageUnpack(package, unpackFolder, toolEntry);
    if (result == PACKAGE_OK && (updateKestro_SwapToolFolder(unpackedTool, installedTool) != 0 ||
                                 updateKestro_MergeFolder(unpackFolder, installFolder) != 0)) {
        result = PACKAGE_WRITE_FAILED;
    }
    if (_updateKestro_recursiveDelete(unpackFolder) != 0) {
        printf("the unpack folder could not be deleted whole: %s\n", unpackFolder);
    }
    return result;
}
