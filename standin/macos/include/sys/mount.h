// File-system statistics with the mount names of macOS. The call and its record are renamed to
// our own so that the host C library's statfs stays untouched: product code writes
// `struct statfs st; statfs(path, &st);` and reads st.f_mntfromname or the free space as on
// macOS. A volume of the simulated machine is named by its macOS mount folder
// ("/Volumes/<name>") both in the path it takes and in the mount folder it reports. The free
// space is the simulated machine's figure for the disk when it sets one.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MNAMELEN 1024

#define statfs kestro_statfs

struct kestro_statfs {
    uint32_t f_bsize;              // block size of the figures below
    uint64_t f_bavail;             // free blocks available to the user
    char f_mntonname[MNAMELEN];    // folder the file system is mounted on
    char f_mntfromname[MNAMELEN];  // what was mounted ("/dev/disk2s1" for a disk volume)
};

// 0, or -1 with errno set (ENOENT when the path does not exist).
int kestro_statfs(const char* path, struct kestro_statfs* buf);

#ifdef __cplusplus
}
#endif
