// The control socket of the streaming application stand-in, as the start app and the agent
// speak to it: get type, close.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <array>
#include <vector>

#include "core/zra_application.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/local_socket_address.h"
#include "kestro_test/temporary_machine.h"
#include "zra_standin.h"

namespace {

namespace fs = std::filesystem;

// One request on a connection of its own; the bytes of the reply (empty when none came).
std::vector<uint8_t> exchangeRequest(const fs::path& socketPath,
                                     const std::array<uint8_t, 8>& request) {
    // SOCK_CLOEXEC keeps the descriptor out of programs this process starts.
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const kestro::machine::LocalSocketAddress address(socketPath);
    std::vector<uint8_t> reply;
    // The order matters: the path must fit the address before connect may use it. A failed connect
    // or a short send leaves the reply empty, and the socket is still closed below. MSG_NOSIGNAL
    // turns a closed peer into an error instead of a signal that ends the test program.
    if (address.usable() && ::connect(connection, address.get(), address.length()) == 0 &&
        ::send(connection, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        std::array<uint8_t, 16> buffer{};
        ssize_t got = 0;
        while ((got = ::recv(connection, buffer.data(), buffer.size(), 0)) > 0) {
            reply.insert(reply.end(), buffer.begin(), buffer.begin() + got);
        }
    }
    ::close(connection);
    return reply;
}

// A request has eight bytes: two of magic, four zeros and the two-byte command.
std::array<uint8_t, 8> request(const std::array<uint8_t, 2>& command) {
    return {zra::kRequestMagic[0], zra::kRequestMagic[1], 0, 0, 0, 0, command[0], command[1]};
}

// From an ordinary machine folder and from one deeper than a socket's address holds.
class ZraControlSocketTest : public testing::TestWithParam<kestro::test::MachineDepth> {
  protected:
    void SetUp() override {
        // Saved first, because the folders used below are taken from currentMachine().
        machine_.builder().save();
        socketPath_ = kestro::machine::currentMachine()->tempFolder() / "zra_control";
        // The child gets the test's whole environment plus two variables. It must be set before
        // start(), which hands it over.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KESTRO_ZRA_CONTROL_SOCKET"),
                           QString::fromStdString(socketPath_.string()));
        environment.insert(QStringLiteral("KESTRO_ZRA_TYPE"), QStringLiteral("3"));
        zra_.setProcessEnvironment(environment);
        const fs::path program = kestro::test::installZraStandin(
            kestro::machine::currentMachine()->publicFolder() / "Velmo", "1.0",
            kestro::test::ZraInstallForm::WindowsExecutable);
        zra_.start(QString::fromStdString(program.string()), {QStringLiteral("first")});
        ASSERT_TRUE(zra_.waitForStarted());
        // waitForStarted() only says that the process exists. The socket file appears later, and a
        // request sent before that would fail to connect.
        ASSERT_TRUE(kestro::test::waitUntil([&] { return fs::exists(socketPath_); }));
    }

    void TearDown() override {
        // Waiting after the kill makes sure the process is gone before the machine folder is
        // removed.
        zra_.kill();
        zra_.waitForFinished();
    }

    // The parameter sets the least length of the machine's path. Declared first, the machine is
    // destroyed after zra_.
    kestro::test::TemporaryMachine machine_{GetParam().minimumLength};
    fs::path socketPath_;
    QProcess zra_;
};

TEST_P(ZraControlSocketTest, AnswersItsTypeAndEndsOnClose) {
    // The reply has nine bytes and ends with 3, the type set in the environment by SetUp.
    EXPECT_EQ(exchangeRequest(socketPath_, request(zra::kGetTypeCommand)),
              (std::vector<uint8_t>{0x55, 0x88, 0, 0, 0, 1, 0x02, 0x01, 3}));
    // An unknown command gets no answer and changes nothing.
    EXPECT_TRUE(exchangeRequest(socketPath_, request({0x07, 0x07})).empty());
    EXPECT_EQ(exchangeRequest(socketPath_, request(zra::kGetTypeCommand)).size(),
              zra::kGetTypeReplyLength);

    // Close has no reply either; the exchange ends when the connection does. The process must then
    // end by itself with code 0 and take its socket file with it.
    EXPECT_TRUE(exchangeRequest(socketPath_, request(zra::kCloseCommand)).empty());
    EXPECT_TRUE(zra_.waitForFinished(10000));
    EXPECT_EQ(zra_.exitCode(), 0);
    EXPECT_FALSE(fs::exists(socketPath_));
    // It recorded its start with its arguments.
    const auto starts = kestro::test::zraStarts(machine_.root());
    // The size is asserted before starts[0] is read.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, std::vector<std::string>{"first"});
}

// Runs the test once for each machine depth in the table.
INSTANTIATE_TEST_SUITE_P(Folders, ZraControlSocketTest,
                         testing::ValuesIn(kestro::test::kMachineDepths), kestro::test::depthName);

}  // namespace
