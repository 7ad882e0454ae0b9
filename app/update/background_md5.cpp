#include "update/background_md5.h"

BackgroundMd5::BackgroundMd5() {
    vornik::MD5Init(&m_md5);
    m_thread = std::thread([this] { hashBlocks(); });
}

BackgroundMd5::~BackgroundMd5() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundMd5::add(QByteArray block) {
    if (block.isEmpty()) {
        return;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pendingBytes < kMaxPendingBytes; });
    m_pendingBytes += block.size();
    m_blocks.push_back(std::move(block));
    const bool batchReady = m_pendingBytes >= kBatchBytes;
    lock.unlock();
    // Below a batch the hashing thread sleeps on: one wake per batch instead of one per block.
    if (batchReady) {
        m_changed.notify_all();
    }
}

QByteArray BackgroundMd5::result() {
    std::unique_lock lock(m_mutex);
    m_resultWanted = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_blocks.empty() && !m_hashing; });
    m_resultWanted = false;
    // Finished on a copy: the digest so far stays open to more blocks.
    vornik::MD5Context finished = m_md5;
    QByteArray digest(vornik::kMD5DigestSize, Qt::Uninitialized);
    vornik::MD5Final(reinterpret_cast<std::uint8_t*>(digest.data()), &finished);
    return digest;
}

void BackgroundMd5::hashBlocks() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            return m_stopping || m_pendingBytes >= kBatchBytes ||
                   (m_resultWanted && !m_blocks.empty());
        });
        // Once awake, hashes until the queue is empty.
        while (!m_stopping && !m_blocks.empty()) {
            const QByteArray block = std::move(m_blocks.front());
            m_blocks.pop_front();
            m_hashing = true;
            lock.unlock();
            vornik::MD5Update(&m_md5, block.constData(), static_cast<std::size_t>(block.size()));
            lock.lock();
            m_hashing = false;
            m_pendingBytes -= block.size();
            m_changed.notify_all();
        }
        if (m_stopping) {
            return;
        }
    }
}
