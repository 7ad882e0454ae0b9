// The host's unistd.h, and the macOS call it lacks: the credentials of a local socket's peer.
#pragma once

#include_next <unistd.h>

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// The effective user and group of the process at the other end of the connected local socket
// `socket`; 0, or -1 with errno set (ENOTCONN, ENOTSOCK, EBADF).
int getpeereid(int socket, uid_t* euid, gid_t* egid);

#ifdef __cplusplus
}
#endif
