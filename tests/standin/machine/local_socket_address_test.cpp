// Local socket addresses reach a socket file however deep its folder lies: bound through one
// address and reached through another, the socket is the file at the full path.
#include "kestro/machine/local_socket_address.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "kestro_test/temporary_machine.h"

namespace {

namespace fs = std::filesystem;
using kestro::machine::LocalSocketAddress;

// Closes a descriptor when the test leaves, on every path.
struct Descriptor {
    // Owned by this object. Copying it would close the same descriptor twice.
    int value;
    ~Descriptor() {
        // A failed `socket` or `accept4` gives -1, which there is nothing to close for.
        if (value >= 0) {
            ::close(value);
        }
    }
};

struct AddressCase {
    const char* name;
    size_t folderLength;   // how deep the socket's folder lies at least
    std::string relative;  // the socket's path inside that folder
    int expectedError;     // 0: usable
};

class LocalSocketAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(LocalSocketAddressTest, ReachesTheSocketAtItsPath) {
    const AddressCase& row = GetParam();
    kestro::test::TemporaryFolder folder(row.folderLength);
    const fs::path path = folder.path() / row.relative;

    // Construction does not throw for an unusable path; the reason is kept as an errno value in
    // `error()`.
    const LocalSocketAddress served(path);
    ASSERT_EQ(served.error(), row.expectedError) << std::strerror(served.error());
    // For the rows that expect an error the test ends here, as there is no address to bind.
    if (row.expectedError != 0) {
        return;
    }

    const Descriptor listener{::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)};
    ASSERT_EQ(::bind(listener.value, served.get(), served.length()), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(listener.value, 1), 0);
    // Looks through the file system at the full path, so a socket created anywhere else would be
    // noticed.
    EXPECT_TRUE(fs::is_socket(path));

    // A second address made from the same path, as a client in another process would make it, so
    // nothing is shared with the one used to bind.
    const LocalSocketAddress reached(path);
    ASSERT_TRUE(reached.usable());
    const Descriptor client{::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)};
    // The connection waits in the listener's queue, so one thread can connect first and accept
    // afterwards.
    ASSERT_EQ(::connect(client.value, reached.get(), reached.length()), 0) << std::strerror(errno);
    const Descriptor accepted{::accept4(listener.value, nullptr, nullptr, SOCK_CLOEXEC)};
    ASSERT_GE(accepted.value, 0);
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the test program.
    ASSERT_EQ(::send(client.value, "report", 6, MSG_NOSIGNAL), 6);
    // Six bytes go into eight zeroed ones, which leaves the terminator that the string comparison
    // needs.
    char received[8] = {};
    EXPECT_EQ(::recv(accepted.value, received, sizeof received, 0), 6);
    EXPECT_STREQ(received, "report");
}

// A missing folder is an error, while a missing socket file is not, since binding creates it. On
// Linux a socket address has room for 108 bytes, so a name of 120 does not fit even without its
// folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, LocalSocketAddressTest,
    testing::Values(AddressCase{"OrdinaryFolder", 0, "n8.sock", 0},
                    AddressCase{"DeepFolder", kestro::test::kDeepFolderLength, "n8.sock", 0},
                    AddressCase{"DeepFolderMissing", kestro::test::kDeepFolderLength,
                                "missing/n8.sock", ENOENT},
                    AddressCase{"NameAloneTooLong", 0, std::string(120, 'n'), ENAMETOOLONG}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(LocalSocketAddress, AnEmptyPathNamesNoSocket) {
    EXPECT_EQ(LocalSocketAddress(fs::path()).error(), ENOENT);
}

TEST(LocalSocketAddress, ADeepAddressNoLongerLeadsToAFolderPutInItsPlace) {
    kestro::test::TemporaryFolder folder(kestro::test::kDeepFolderLength);
    const fs::path sockets = folder.path() / "sockets";
    fs::create_directory(sockets);
    const LocalSocketAddress address(sockets / "control");
    ASSERT_TRUE(address.usable());
    // The socket file need not exist for this: nothing has been bound at `control`.
    EXPECT_TRUE(address.leadsTo(sockets / "control"));
    EXPECT_FALSE(address.leadsTo(sockets / "other"));

    // The new folder has the same path but is another folder. The address stays tied to the one it
    // was made for, so an equal path is not enough for `leadsTo`.
    fs::remove(sockets);
    fs::create_directory(sockets);
    EXPECT_FALSE(address.leadsTo(sockets / "control"));
}

}  // namespace
