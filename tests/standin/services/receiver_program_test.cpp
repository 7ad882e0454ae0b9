// kestro-receiver as the demo runs it: it names its port, serves the files of its folder, prints
// each answer and every tenth of its body, and ends when its input ends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kestro_test/temporary_machine.h"

namespace {

namespace fs = std::filesystem;

// The program with a pipe to its input and one from its output.
class ReceiverProgram {
  public:
    // Starts the program with its standard input and output on two pipes and keeps the far ends:
    // input_ to write to and output_ to read from. Throws when the pipes or the process cannot be
    // made.
    explicit ReceiverProgram(const std::vector<std::string>& arguments) {
        int input[2];
        int output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0) {
            throw std::runtime_error("no pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        // The child must not hold the writing end of its own input. With it open, the child would
        // never see its input end after endInput().
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<std::string> argv{KESTRO_RECEIVER_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // These pointers lead into the strings of argv, which must not change or move until the
        // program is spawned.
        std::vector<char*> pointers;
        for (std::string& argument : argv) {
            pointers.push_back(argument.data());
        }
        // The argument list has to end with a null pointer.
        pointers.push_back(nullptr);
        // posix_spawn returns the error number instead of setting errno, and takes the path as it
        // is, with no search through PATH.
        const int error =
            ::posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        // Only the parent's ends are kept. Had the child's writing end stayed open here, line()
        // would wait forever instead of seeing the end of the output.
        input_ = input[1];
        output_ = ::fdopen(output[0], "r");
        if (error != 0) {
            throw std::runtime_error("kestro-receiver cannot be started");
        }
    }
    ~ReceiverProgram() {
        // A test that stopped early leaves the program running. Killing it first keeps the wait in
        // exitCode() short, and that wait also reaps the process.
        if (!ended_) {
            ::kill(pid_, SIGKILL);
            endInput();
            exitCode();
        }
        std::fclose(output_);
    }

    // The next line of its output, without the line end; empty at the end of the output.
    std::string line() {
        // A line of more than 511 characters comes back in pieces over several calls.
        char buffer[512];
        if (std::fgets(buffer, sizeof buffer, output_) == nullptr) {
            return {};
        }
        std::string text(buffer);
        // The last line may lack its line end; it is then returned whole.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    // Closing the pipe is what the program sees as the end of its input. The reset to -1 makes a
    // second call do nothing, so a descriptor number used again elsewhere is not closed.
    void endInput() {
        if (input_ >= 0) {
            ::close(input_);
            input_ = -1;
        }
    }

    // Blocks until the program ends, and gives -1 when a signal ended it. Call it once per object:
    // the wait reaps the process, and ended_ then keeps the destructor from signalling a number
    // that may belong to another process.
    int exitCode() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = 0;
    int input_ = -1;
    FILE* output_ = nullptr;
    bool ended_ = false;
};

// The body of a GET of `target` on 127.0.0.1:`port` (the connection closed after the answer).
std::string get(uint16_t port, const std::string& target) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return {};
    }
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 192.168.43.1\r\n\r\n";
    ::send(socket, request.data(), request.size(), 0);
    std::string answer;
    char buffer[4096];
    // The size of the whole answer, unknown until the head has arrived. Counting bytes lets the
    // loop stop even if the server keeps the connection open.
    size_t expected = std::string::npos;
    while (expected == std::string::npos || answer.size() < expected) {
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        answer.append(buffer, static_cast<size_t>(count));
        const size_t headEnd = answer.find("\r\n\r\n");
        const size_t length = answer.find("Content-Length: ");
        // The length is read only after the end of the head is there, as its digits could
        // otherwise be cut between two reads.
        if (headEnd != std::string::npos && length != std::string::npos) {
            // 16 is the length of "Content-Length: " and 4 that of the blank line's characters.
            // With a body of 1000 bytes the loop runs until headEnd + 1004 bytes are there.
            expected = headEnd + 4 + std::stoul(answer.substr(length + 16));
        }
    }
    ::close(socket);
    const size_t headEnd = answer.find("\r\n\r\n");
    // The status line is dropped with the head, so callers tell answers apart by the body alone.
    return headEnd == std::string::npos ? std::string() : answer.substr(headEnd + 4);
}

TEST(ReceiverProgramTest, ServesItsFolderPrintsItsTransfersAndEndsWithItsInput) {
    kestro::test::TemporaryFolder folder;
    // With 1000 bytes each tenth is exactly 100 bytes, so the percentages below are round.
    const std::string body(1000, 'z');
    std::ofstream(folder.path() / "kestroZiveZRA_Version.txt") << "4.1.0\n";
    std::ofstream(folder.path() / "kestroZiveZRA_Win.zip") << body;
    ReceiverProgram program({"--rate", "100000", folder.path().string()});

    const std::string first = program.line();
    // The port must be read first, because get() needs it and the later lines follow it in the
    // same pipe.
    ASSERT_EQ(first.rfind("port ", 0), 0u) << first;
    const auto port = static_cast<uint16_t>(std::stoi(first.substr(5)));
    EXPECT_EQ(get(port, "/kestroZiveZRA_Win.zip"), body);
    EXPECT_EQ(program.line(), "answer /kestroZiveZRA_Win.zip 1000");
    // Ten lines are expected, from 10% to 100%, in this order and with none left out.
    for (int percent = 10; percent <= 100; percent += 10) {
        EXPECT_EQ(program.line(), "sent /kestroZiveZRA_Win.zip " + std::to_string(percent) + "%");
    }
    EXPECT_EQ(get(port, "/kestroZiveZRA_Version.txt"), "4.1.0\n");
    EXPECT_EQ(get(port, "/missing.zip"), "not found");

    program.endInput();
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(ReceiverProgramTest, RefusesAWrongCommandLine) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--rate"}, {"--rate", "fast", "folder"}, {"a", "b"}}) {
        ReceiverProgram program(arguments);
        // The input is still open here, so the program must end by itself with code 2; a program
        // that waited for its input would block this call.
        EXPECT_EQ(program.exitCode(), 2);
    }
}

}  // namespace
