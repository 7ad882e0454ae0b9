// File-system statistics with the mount names of macOS. The call and its record are renamed to
// our own so that the host C library's statfs stays untouched: product code writes
// `struct statfs st; statfs(path, &st);` and reads st.f_mntfromname as on macOS.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define MNAMELEN 1024

#define statfs kestro_statfs

struct kestro_statfs {
    char f_mntonname[MNAMELEN];    // folder the file system is mounted on
    char f_mntfromname[MNAMELEN];  // what was mounted ("/dev/disk2s1" for a disk volume)
};

// 0, or -1 with errno set (ENOENT when the path does not exist).
int kestro_statfs(const char* path, struct kestro_statfs* buf);

#ifdef __cplusplus
}
#endif
