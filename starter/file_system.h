/* The file system as raskett sees it: Windows paths ("C:/Users/Public/Velmo/x"), or paths
 * relative to the current folder. On Windows these calls are the system's own; on a host with
 * the stand-ins they reach the simulated machine's folders through its path mapping. Every
 * file and folder operation of raskett goes through here, so that no C library call ever sees
 * an unmapped Windows path. */
#ifndef RASKETT_FILE_SYSTEM_H
#define RASKETT_FILE_SYSTEM_H

#include <stdio.h>

typedef enum {
    STARTER_ENTRY_MISSING,
    STARTER_ENTRY_FILE,
    STARTER_ENTRY_FOLDER,
    /* A symbolic link, junction or other reparse point: never followed. */
    STARTER_ENTRY_LINK,
    STARTER_ENTRY_OTHER
} starter_entry_kind;

FILE* starter_open_file(const char* path, const char* mode);

/* 1 when `path` names a regular file (links followed), else 0. */
int starter_is_regular_file(const char* path);

/* What `path` names, without following a link in its last part. */
starter_entry_kind starter_entry_kind_of(const char* path);

/* Each returns 0 on success and -1 on failure (see starter_last_error). */
int starter_make_folder(const char* path); /* also 0 when the folder exists */
int starter_remove_file(const char* path);
int starter_remove_folder(const char* path); /* an empty folder */
int starter_remove_link(const char* path);   /* the link itself, never its target */
/* Renames a file or folder; an existing file at `to` is replaced. */
int starter_rename(const char* from, const char* to);

/* The names in a folder, without "." and "..". */
typedef struct starter_folder starter_folder;
starter_folder* starter_open_folder(const char* path);
/* The next name (valid until the next call), or null at the end. */
const char* starter_next_name(starter_folder* folder);
void starter_close_folder(starter_folder* folder);

/* The system's error number of the last failed call above. */
unsigned long starter_last_error(void);

#endif
