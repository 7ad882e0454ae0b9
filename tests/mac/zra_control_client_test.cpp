// The control-socket client of quillane and pellwick against the streaming application
// stand-in answering in each of its ways; the stand-in records a close request it takes (its
// exact bytes) and ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host_environment.h"
#include "kestro/machine/host_launch.h"
#include "mac_machine.h"
#include "program_log.h"
#include "zra_control_client.h"

namespace mac {
void programLog(const std::string&) {}
}  // namespace mac

namespace {

namespace fs = std::filesystem;

struct ClientCase {
    const char* name;
    const char* reply;  // the stand-in's reply mode; null: nothing listens
    const char* type;
    uint8_t expectedType;
    // The close request to a peer that closes at once may or may not be sent before it does.
    std::optional<bool> expectedClose;
    bool applicationCloses;   // the application took the close request and ended
    size_t machineDepth = 0;  // the machine folder lies at least this many characters deep
};

class ZraControlClientTest : public testing::TestWithParam<ClientCase> {
  protected:
    void SetUp() override {
        // A peer that answers is given ten real seconds for the client's one-second receive
        // bound, so a busy machine still delivers the answer in time; the silent peer, whose
        // result does not depend on how fast anything runs, waits out one real second.
        const char* reply = GetParam().reply;
        const bool silent = reply != nullptr && std::string(reply) == "silent";
        machine_.builder().timeFactor(silent ? 1.0 : 10.0).save();
    }
    void TearDown() override {
        if (server_) {
            ::kill(-*server_, SIGKILL);
        }
        ::unsetenv("KESTRO_ZRA_REPLY");
        ::unsetenv("KESTRO_ZRA_TYPE");
    }

    void startServer(const ClientCase& row) {
        ::setenv("KESTRO_ZRA_REPLY", row.reply, 1);
        ::setenv("KESTRO_ZRA_TYPE", row.type, 1);
        int error = 0;
        server_ = kestro::machine::spawnInOwnProcessGroup({KESTRO_ZRA_STANDIN_PROGRAM},
                                                          std::nullopt, error);
        ASSERT_TRUE(server_) << error;
        ASSERT_TRUE(kestro::test::waitUntil([] { return fs::exists(mac::controlSocketPath()); }));
    }

    kestro::test::TemporaryMachine machine_{GetParam().machineDepth};
    std::optional<int> server_;
};

void ignoreLog(const std::string&, const std::string&) {}

TEST_P(ZraControlClientTest, TypeAndClose) {
    const ClientCase& row = GetParam();
    if (row.reply != nullptr) {
        ASSERT_NO_FATAL_FAILURE(startServer(row));
    }
    // A peer that has closed must not end this process with SIGPIPE: the default action of
    // the signal stays in place here.
    EXPECT_EQ(mac::getcurrentZRAType(ignoreLog), row.expectedType);
    const bool closeSent = mac::sendCmdtoCloseZRA(ignoreLog);
    if (row.expectedClose) {
        EXPECT_EQ(closeSent, *row.expectedClose);
    }
    const fs::path machine = machine_.root();
    if (row.applicationCloses) {
        EXPECT_TRUE(kestro::test::waitUntil([&] { return kestro::test::zraCloses(machine) == 1; }));
    } else {
        EXPECT_EQ(kestro::test::zraCloses(machine), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ZraControlClientTest,
    testing::Values(ClientCase{"KeepRunningType", "normal", "3", 3, true, true},
                    ClientCase{"OtherType", "normal", "5", 5, true, true},
                    ClientCase{"FromADeepMachine", "normal", "3", 3, true, true,
                               kestro::test::kDeepFolderLength},
                    ClientCase{"SilentPeer", "silent", "3", 0, true, true},
                    ClientCase{"ClosedPeer", "closed", "3", 0, std::nullopt, false},
                    ClientCase{"MalformedReply", "malformed", "3", 0, true, true},
                    ClientCase{"SplitReply", "split", "3", 0, true, true},
                    ClientCase{"NothingListening", nullptr, "3", 0, false, false}),
    [](const testing::TestParamInfo<ClientCase>& info) { return std::string(info.param.name); });

}  // namespace
