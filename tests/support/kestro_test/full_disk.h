// A disk that takes no more than the first bytes of a file, for a child process of a test (a
// death test, run as its own process): this process's file-size limit stands for the full disk.
// A write past the limit then fails as on a full disk (EFBIG) instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

#include <gtest/gtest.h>

namespace kestro::test {

inline void limitFileSize(uint64_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

}  // namespace kestro::test
