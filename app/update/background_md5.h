// MD5 of a stream of blocks, computed on a thread of its own: whoever hands a block over goes
// on at once (a download keeps receiving and writing while the package is hashed). Blocks are
// hashed in the order they were added; at most kMaxPendingBytes wait, beyond that add() waits.
// The hashing thread is woken once kBatchBytes wait (or the result is asked for), so a stream
// of small blocks costs one thread hand-over per batch rather than one per block.
#pragma once

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "md5_core.h"

class BackgroundMd5 {
  public:
    // A download's blocks wait here beside the ones being received and written: the bound is
    // part of the download's peak memory.
    static constexpr qint64 kMaxPendingBytes = 1024 * 1024;
    static constexpr qint64 kBatchBytes = 512 * 1024;
    static_assert(kBatchBytes <= kMaxPendingBytes, "a full queue must wake the hashing thread");

    // Starts the hashing thread.
    BackgroundMd5();
    // Joins the hashing thread; blocks still waiting are dropped.
    ~BackgroundMd5();
    BackgroundMd5(const BackgroundMd5&) = delete;
    BackgroundMd5& operator=(const BackgroundMd5&) = delete;

    // Queues a block; the caller must not change it afterwards (an implicitly shared copy is
    // kept). One thread adds and asks for the result.
    void add(QByteArray block);
    // The MD5 of every block added so far (16 bytes), once all of them are hashed.
    QByteArray result();

  private:
    void hashBlocks();

    // Guards everything below it; m_md5 is used by the hashing thread alone until result()
    // finds the queue empty and nothing in hand.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_blocks;
    qint64 m_pendingBytes = 0;
    bool m_hashing = false;       // a block taken from the queue is being hashed
    bool m_resultWanted = false;  // result() waits: the queue is hashed however short
    bool m_stopping = false;
    vornik::MD5Context m_md5{};
    std::thread m_thread;  // started by the constructor once the digest is set up
};
