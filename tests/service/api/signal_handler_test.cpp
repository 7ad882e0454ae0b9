// The signal handling that init installs, in child processes: the line each signal writes to the
// standard error and how the process ends or goes on.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/signal_handler.h"
#include "kestro_test/temporary_machine.h"
#include "service_host.h"

namespace {

using kestro::test::entryAt;
using testing::Eq;
using testing::ExitedWithCode;

// The exit code -1, as the parent sees it.
constexpr int kFatalExitCode = 255;

// A host that started the library in Tollbay mode, which needs no dongle.
void startLibrary() {
    zd_KestroServiceInitInfoTag initInfo{2};
    if (entryAt<tZd_KestroService_Init>(ZD_KESTRO_SLOT_INIT)(
            nullptr, kestro::test::recordingCallbacks(), &initInfo) != 0) {
        std::_Exit(3);
    }
}

class SignalHandler : public testing::Test {
  protected:
    SignalHandler() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    kestro::test::TemporaryMachine machine_;
};

struct FatalSignal {
    int number;
    const char* name;
};

class FatalSignals : public SignalHandler, public testing::WithParamInterface<FatalSignal> {};

TEST_P(FatalSignals, WriteTheirLineAndEndTheProcessWithMinusOne) {
    EXPECT_EXIT(
        {
            startLibrary();
            raise(GetParam().number);
        },
        ExitedWithCode(kFatalExitCode),
        Eq("ZRAService signal received " + std::string(GetParam().name) + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, FatalSignals,
    testing::Values(FatalSignal{SIGINT, "SIGINT"}, FatalSignal{SIGILL, "SIGILL"},
                    FatalSignal{SIGFPE, "SIGFPE"}, FatalSignal{SIGSEGV, "SIGSEGV"},
                    FatalSignal{SIGTERM, "SIGTERM"}, FatalSignal{SIGABRT, "SIGABRT"}),
    [](const testing::TestParamInfo<FatalSignal>& info) { return std::string(info.param.name); });

TEST_F(SignalHandler, AFaultingAccessEndsTheProcessWithItsLine) {
    EXPECT_EXIT(
        {
            startLibrary();
            // A page that may not be touched.
            auto* guarded = static_cast<volatile char*>(
                mmap(nullptr, static_cast<size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            if (guarded == MAP_FAILED) {
                std::_Exit(3);
            }
            guarded[0] = 1;
        },
        ExitedWithCode(kFatalExitCode), Eq("ZRAService signal received SIGSEGV\n"));
}

TEST_F(SignalHandler, AnotherSignalNumberEndsTheProcessWithoutALine) {
    EXPECT_EXIT(_sig_handler(SIGUSR1), ExitedWithCode(kFatalExitCode), Eq(""));
}

#ifndef ZD_FLAVOUR_WINDOWS

// A write to a pipe whose reader is gone, as to a socket that the peer closed.
void writeToClosedPipe() {
    int ends[2];
    if (pipe(ends) != 0) {
        std::_Exit(3);
    }
    close(ends[0]);
    if (write(ends[1], "x", 1) != -1) {
        std::_Exit(4);
    }
    close(ends[1]);
}

TEST_F(SignalHandler, SigpipeIsReportedAndTheProcessGoesOn) {
    EXPECT_EXIT(
        {
            startLibrary();
            writeToClosedPipe();
            writeToClosedPipe();
            std::fputs("still running\n", stderr);
            std::_Exit(0);
        },
        ExitedWithCode(0),
        Eq("ZRAService signal received SIGPIPE\nZRAService signal received SIGPIPE\n"
           "still running\n"));
}

TEST_F(SignalHandler, ASentSigbusIsReportedAndTheProcessGoesOn) {
    EXPECT_EXIT(
        {
            startLibrary();
            kill(getpid(), SIGBUS);
            std::fputs("still running\n", stderr);
            std::_Exit(0);
        },
        ExitedWithCode(0), Eq("ZRAService signal received SIGBUS\nstill running\n"));
}

// Reading a mapped page of a file that was cut shorter raises SIGBUS at every attempt: the
// process must end instead of repeating the access for ever.
TEST_F(SignalHandler, ASigbusFromAnAccessEndsTheProcess) {
    const std::string path = (machine_.root() / "shrunk").string();
    EXPECT_EXIT(
        {
            startLibrary();
            const int file = open(path.c_str(), O_RDWR | O_CREAT, 0600);
            const long page = sysconf(_SC_PAGESIZE);
            if (file < 0 || ftruncate(file, page) != 0) {
                std::_Exit(3);
            }
            auto* mapped = static_cast<volatile char*>(
                mmap(nullptr, static_cast<size_t>(page), PROT_READ, MAP_SHARED, file, 0));
            if (mapped == MAP_FAILED || ftruncate(file, 0) != 0) {
                std::_Exit(4);
            }
            std::fprintf(stderr, "%d", mapped[0]);
        },
        ExitedWithCode(kFatalExitCode), Eq("ZRAService signal received SIGBUS\n"));
}

#endif

}  // namespace
