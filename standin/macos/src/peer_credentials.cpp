/*
 * Answers getpeereid from the Linux SO_PEERCRED socket option, treating a peer pid of 0 as not
 * connected.
 */
#include <unistd.h>

#include <sys/socket.h>

#include <cerrno>

extern "C" int getpeereid(int socket, uid_t* euid, gid_t* egid) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return -1;
    }
    if (credentials.pid == 0) {
        errno = ENOTCONN;  // a socket that never connected reports no peer
        return -1;
    }
    // Either output may be null when the caller wants only the other id.
    if (euid != nullptr) {
        *euid = credentials.uid;
    }
    if (egid != nullptr) {
        *egid = credentials.gid;
    }
    return 0;
}
