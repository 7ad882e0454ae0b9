// The kernel's process table query, over the simulated machine's process table. Machine pids
// are the table's own numbers, not host pids: signalling one with the host's kill could hit an
// unrelated host process. So the query and kill are renamed to our own in every file that
// includes this header, and kill reaches only processes of the machine.
#pragma once

#include <signal.h>
#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CTL_KERN 1
#define KERN_PROC 14
#define KERN_PROC_ALL 0

// Longest command name a process entry carries, without the NUL.
#define MAXCOMLEN 16

struct extern_proc {
    pid_t p_pid;
    char p_comm[MAXCOMLEN + 1];  // the program's file name, cut to MAXCOMLEN characters
};

struct eproc {
    uid_t e_ucred_uid;
};

struct kinfo_proc {
    struct extern_proc kp_proc;
    struct eproc kp_eproc;
};

#define sysctl kestro_sysctl
#define kill kestro_kill

// For { CTL_KERN, KERN_PROC, KERN_PROC_ALL }: with a null `oldp`, the size the table needs in
// `*oldlenp`; otherwise the entries, and their size in `*oldlenp`, or -1 with errno ENOMEM
// when they do not fit. Other names: -1 with errno ENOTSUP. Setting values is not supported.
int kestro_sysctl(int* name, unsigned namelen, void* oldp, size_t* oldlenp, void* newp,
                  size_t newlen);

// Sends `signal` to machine process `pid`: SIGKILL and SIGTERM end it (with what it started);
// 0 checks that it runs. -1 with errno ESRCH when the machine has no such process, EINVAL for
// other signals or pids below 1.
int kestro_kill(pid_t pid, int signal);

#ifdef __cplusplus
}
#endif
