/* Reading the tool package, a zip archive, with minizip. */
#ifndef RASKETT_PACKAGE_READER_H
#define RASKETT_PACKAGE_READER_H

typedef enum {
    PACKAGE_OK = 0,
    PACKAGE_MISSING,      /* the package cannot be opened */
    PACKAGE_DAMAGED,      /* an entry cannot be read, or its data fails its check */
    PACKAGE_HOSTILE,      /* an entry name would lead outside the destination folder */
    PACKAGE_WRITE_FAILED, /* a file or folder cannot be written */
    PACKAGE_INCOMPLETE    /* the required entry is missing */
} tPackageResult;

/* Writes the entry named exactly `entryName` to the file `destination` (replacing it), with the
 * entry's date and time. */
tPackageResult updateKestro_PackageExtractEntry(const char* package, const char* entryName,
                                                const char* destination);

/* Writes every entry (but those whose names contain "__MACOSX") below `folder`, creating the
 * folders they need, each file with its entry's date and time. Stops at the first entry that
 * fails, and refuses entry names that are absolute, carry a drive or climb with "..". Unless
 * an entry named `requiredEntry` was written, the result is PACKAGE_INCOMPLETE. A package whose
 * files declare more bytes than the folder's disk has free is refused (PACKAGE_WRITE_FAILED)
 * before anything is written. */
tPackageResult updateKestro_PackageUnpack(const char* package, const char* folder,
                                          const char* requiredEntry);

#endif
