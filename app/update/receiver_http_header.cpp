/*
 * Judges an answer header from the bytes gathered so far and keeps nothing between calls, so the
 * caller repeats the call with more bytes while the verdict is Incomplete.
 */
#include "update/receiver_http_header.h"

#include <QList>

ReceiverHeader parseReceiverHeader(const QByteArray& received) {
    ReceiverHeader header;
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end <= 0) {
        return header;
    }
    header.headerLength = end + 4;
    // Set as soon as the header is whole, so each early return below already refuses.
    header.verdict = ReceiverHeader::Verdict::Refused;
    QByteArray text = received.left(header.headerLength);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) {
        text.truncate(zero);
    }
    if (!text.startsWith("HTTP/")) {
        return header;
    }
    const QByteArray statusLine = text.left(text.indexOf("\r\n"));
    const qsizetype firstSpace = statusLine.indexOf(' ');
    const qsizetype secondSpace = firstSpace > 0 ? statusLine.indexOf(' ', firstSpace + 1) : -1;
    // In "HTTP/1.1 200 OK" the spaces are at 8 and 12 and the code between them is "200". A line
    // without the second space is refused.
    if (firstSpace <= 0 || secondSpace <= 0 ||
        statusLine.mid(firstSpace + 1, secondSpace - firstSpace - 1) != "200") {
        return header;
    }
    header.status200 = true;

    qint64 length = 0;
    const QList<QByteArray> lines = text.mid(text.indexOf('\n') + 1).trimmed().split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // The name must match in this exact case, and the first such line decides.
        if (line.left(colon).trimmed() == "Content-Length") {
            bool ok = false;
            length = colon < 0 ? 0 : line.mid(colon + 1).trimmed().toLongLong(&ok, 10);
            if (!ok) {
                length = 0;
            }
            break;
        }
    }
    if (length < 1 || length > kMaxContentLength) {
        // Makes the caller report no file rather than a failed transfer.
        header.status200 = false;
        return header;
    }
    header.contentLength = length;
    header.verdict = ReceiverHeader::Verdict::Accepted;
    return header;
}
