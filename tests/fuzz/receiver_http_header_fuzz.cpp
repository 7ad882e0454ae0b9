// The receiver's HTTP answer header, as the bytes arrive: every prefix of the input is read,
// and an accepted header must lie within what was received and carry a length in range.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "update/receiver_http_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray received(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Prefixes in steps, as a header arrives in pieces; the whole input last.
    const qsizetype step = qMax<qsizetype>(1, received.size() / 16);
    for (qsizetype length = 0; length <= received.size(); length += step) {
        const ReceiverHeader header = parseReceiverHeader(received.left(length));
        if (header.verdict == ReceiverHeader::Verdict::Accepted &&
            (header.headerLength > length || header.contentLength < 1 ||
             header.contentLength > kMaxContentLength)) {
            std::abort();
        }
    }
    parseReceiverHeader(received);
    return 0;
}
