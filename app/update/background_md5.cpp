#include "update/background_md5.h"

BackgroundMd5::BackgroundMd5() : m_thread([this] { hashBlocks(); }) {}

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
    lock.unlock();
    m_changed.notify_all();
}

QByteArray BackgroundMd5::result() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_blocks.empty() && !m_hashing; });
    return m_hash.result();
}

void BackgroundMd5::hashBlocks() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_blocks.empty(); });
        if (m_stopping) {
            return;
        }
        const QByteArray block = std::move(m_blocks.front());
        m_blocks.pop_front();
        m_hashing = true;
        lock.unlock();
        m_hash.addData(block);
        lock.lock();
        m_hashing = false;
        m_pendingBytes -= block.size();
        m_changed.notify_all();
    }
}
