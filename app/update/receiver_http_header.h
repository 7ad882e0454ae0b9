// The answer header of the receiver's HTTP file server, read the way the updater needs it: the
// status line's code and the Content-Length, nothing else.
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct ReceiverHeader {
    enum class Verdict {
        Incomplete,  // no blank line yet
        Refused,     // not HTTP, status other than 200, or no usable Content-Length
        Accepted,
    };
    Verdict verdict = Verdict::Incomplete;
    bool status200 = false;    // the status line carried 200
    qint64 headerLength = 0;   // bytes up to and including the blank line
    qint64 contentLength = 0;  // Accepted: 1 .. kMaxContentLength
};

// Largest body the updater takes: the package size is a 32-bit count.
inline constexpr qint64 kMaxContentLength = 0x7FFFFFFF;

// Reads the header at the start of `received` (the bytes so far).
ReceiverHeader parseReceiverHeader(const QByteArray& received);
