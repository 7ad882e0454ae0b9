#include "update/background_md5.h"

#include <algorithm>
#include <cstring>

namespace {

// The contiguous ring bytes from `position` (a count since the start) on, at most `bytes`.
qint64 contiguousFrom(qint64 position, qint64 bytes) {
    return std::min(bytes,
                    BackgroundMd5::kMaxPendingBytes - position % BackgroundMd5::kMaxPendingBytes);
}

}  // namespace

BackgroundMd5::BackgroundMd5() : m_ring(std::make_unique_for_overwrite<char[]>(kMaxPendingBytes)) {
    vornik::MD5Init(&m_md5);
    m_thread = std::thread([this] { hashBytes(); });
}

BackgroundMd5::~BackgroundMd5() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundMd5::add(const char* data, qint64 size) {
    std::unique_lock lock(m_mutex);
    while (size > 0) {
        m_changed.wait(lock, [this] { return m_addedBytes - m_hashedBytes < kMaxPendingBytes; });
        const qint64 room = kMaxPendingBytes - (m_addedBytes - m_hashedBytes);
        const qint64 bytes = contiguousFrom(m_addedBytes, std::min(size, room));
        char* at = m_ring.get() + m_addedBytes % kMaxPendingBytes;
        // The hashing thread does not read these bytes until m_addedBytes covers them.
        lock.unlock();
        std::memcpy(at, data, static_cast<std::size_t>(bytes));
        lock.lock();
        m_addedBytes += bytes;
        data += bytes;
        size -= bytes;
        // Below a batch the hashing thread sleeps on: one wake per batch instead of one per add.
        if (m_addedBytes - m_hashedBytes >= kBatchBytes) {
            m_changed.notify_all();
        }
    }
}

QByteArray BackgroundMd5::result() {
    std::unique_lock lock(m_mutex);
    m_resultWanted = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_hashedBytes == m_addedBytes; });
    m_resultWanted = false;
    // Finished on a copy: the digest so far stays open to more bytes.
    vornik::MD5Context finished = m_md5;
    QByteArray digest(vornik::kMD5DigestSize, Qt::Uninitialized);
    vornik::MD5Final(reinterpret_cast<std::uint8_t*>(digest.data()), &finished);
    return digest;
}

void BackgroundMd5::hashBytes() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            const qint64 pending = m_addedBytes - m_hashedBytes;
            return m_stopping || pending >= kBatchBytes || (m_resultWanted && pending > 0);
        });
        // Once awake, hashes until the ring is empty.
        while (!m_stopping && m_hashedBytes < m_addedBytes) {
            const qint64 bytes = contiguousFrom(m_hashedBytes, m_addedBytes - m_hashedBytes);
            const char* at = m_ring.get() + m_hashedBytes % kMaxPendingBytes;
            lock.unlock();
            vornik::MD5Update(&m_md5, at, static_cast<std::size_t>(bytes));
            lock.lock();
            m_hashedBytes += bytes;
            m_changed.notify_all();
        }
        if (m_stopping) {
            return;
        }
    }
}
