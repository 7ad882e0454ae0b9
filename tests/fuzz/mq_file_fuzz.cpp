// A queue file of any content, mapped as it would be: the header checks, then a send and a
// receive on a descriptor over a copy of exactly the file's size. Damage must be reported
// (EBADMSG and the like), never followed out of the file nor divided by.
#include <pthread.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mq/mq_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Header = tZd_mq_Layout::Header;
    if (size < sizeof(Header)) {
        return 0;
    }
    // Whole 8-byte words, so the header's fields are aligned as in a mapping; the file is the
    // first `size` bytes.
    std::vector<uint64_t> words((size + 7) / 8);
    std::memcpy(words.data(), data, size);
    auto* header = reinterpret_cast<Header*>(words.data());
    zd_mq_IsConsistent(header, size);

    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wait = PTHREAD_COND_INITIALIZER;
    tZd_mq_Info info{};
    info.magic = MQI_MAGIC;
    info.flags = ZD_MQ_O_NONBLOCK;  // a damaged count must not make the fuzzer wait
    info.header = header;
    info.size = size;
    info.lock = &lock;
    info.wait = &wait;
    const char message[] = "fuzz";
    zd_mq_send(&info, message, sizeof message, 1);
    std::vector<char> buffer(size);
    unsigned int priority = 0;
    zd_mq_receive(&info, buffer.data(), buffer.size(), &priority);
    tZd_mq_Attr attributes{};
    zd_mq_getattr(&info, &attributes);
    return 0;
}
