// The main of test programs whose tests each need a process of their own (the code under test
// starts once per process and keeps its threads). Run with one test selected, as ctest does, the
// test runs in this process; run with several, each selected test runs in a child process of its
// own, one after the other, and the program fails when any of them failed. Either way every
// selected test runs: none is skipped for sharing a process. A process in which a test ran ends
// without running static destructors, as the product's do, since threads the test started may
// still be using them.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Runs the selected tests in this process and ends it without static destruction.
[[noreturn]] void runHere() {
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(result);
}

// The full names of the tests the command line selects, as --gtest_list_tests prints them,
// listed by a child process so that this one has run nothing yet.
std::vector<std::string> selectedTests() {
    int output[2];
    if (::pipe(output) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        GTEST_FLAG_SET(list_tests, true);
        runHere();
    }
    ::close(output[1]);
    std::string listing;
    char buffer[4096];
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) > 0;) {
        listing.append(buffer, static_cast<size_t>(count));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "listing the tests failed\n");
        std::exit(1);
    }
    // "Suite." lines, each followed by "  Name" lines; either may end in a "# ..." comment.
    std::vector<std::string> names;
    std::string suite;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        if (line.front() != ' ') {
            suite = first;
        } else {
            names.push_back(suite + first);
        }
    }
    return names;
}

// Runs one test in a child process; true when it passed.
bool runInChild(const std::string& name) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        GTEST_FLAG_SET(filter, name);
        runHere();
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        std::printf("[  CRASHED ] %s ended by signal %d\n", name.c_str(), WTERMSIG(status));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        runHere();
    }
    const std::vector<std::string> names = selectedTests();
    if (names.size() <= 1) {
        runHere();
    }
    std::vector<std::string> failed;
    for (const std::string& name : names) {
        if (!runInChild(name)) {
            failed.push_back(name);
        }
    }
    std::printf("[ PROCESSES ] %zu tests, each in a process of its own; %zu failed\n", names.size(),
                failed.size());
    for (const std::string& name : failed) {
        std::printf("[  FAILED  ] %s\n", name.c_str());
    }
    return failed.empty() ? 0 : 1;
}
