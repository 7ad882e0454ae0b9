// MD5 of a stream of bytes, computed on a thread of its own: whoever hands bytes over goes on
// at once (a download keeps receiving and writing while the package is hashed). The bytes are
// copied into a ring of kMaxPendingBytes allocated once, so a stream of any length costs no
// allocation per block (a download's blocks would otherwise be allocated on one thread and freed
// on another, and the allocator would hand their memory back to the system and fault it in
// again all along the download). Bytes are hashed in the order they were added; when the ring
// is full, add() waits. The hashing thread is woken once kBatchBytes wait (or the result is
// asked for), so a stream of small blocks costs one thread hand-over per batch rather than one
// per block.
#pragma once

#include <QByteArray>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "md5_core.h"

class BackgroundMd5 {
  public:
    // A download's bytes wait here beside the ones being received and written: the ring is
    // part of the download's peak memory.
    static constexpr qint64 kMaxPendingBytes = 1024 * 1024;
    static constexpr qint64 kBatchBytes = 512 * 1024;
    static_assert(kBatchBytes <= kMaxPendingBytes, "a full ring must wake the hashing thread");

    // Starts the hashing thread.
    BackgroundMd5();
    // Joins the hashing thread; bytes still waiting are dropped.
    ~BackgroundMd5();
    BackgroundMd5(const BackgroundMd5&) = delete;
    BackgroundMd5& operator=(const BackgroundMd5&) = delete;

    // Copies `size` bytes into the ring, waiting for room as often as needed. One thread adds
    // and asks for the result.
    void add(const char* data, qint64 size);
    void add(const QByteArray& block) { add(block.constData(), block.size()); }
    // The MD5 of every byte added so far (16 bytes), once all of them are hashed.
    QByteArray result();

  private:
    void hashBytes();

    const std::unique_ptr<char[]> m_ring;
    // Guards everything below it. The adding thread writes only ring bytes outside
    // [m_hashedBytes, m_addedBytes), the hashing thread reads only those inside; m_md5 is used
    // by the hashing thread alone until result() finds every byte hashed.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_addedBytes = 0;      // since the start; ring position is the count modulo its size
    qint64 m_hashedBytes = 0;     // since the start, never more than m_addedBytes
    bool m_resultWanted = false;  // result() waits: the ring is hashed however little it holds
    bool m_stopping = false;
    vornik::MD5Context m_md5{};
    std::thread m_thread;  // started by the constructor once the digest is set up
};
