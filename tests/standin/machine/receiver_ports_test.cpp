/*
 * Checks how receiver ports pass through the saved machine description, by writing it with the
 * builder or by hand and loading it again from the machine's folder.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;

namespace {

TEST(ReceiverPortsTest, MappingsSurviveTheDescriptionAndALaterMappingReplacesAnEarlierOne) {
    kestro::test::TemporaryMachine machine;
    machine.builder()
        .receiver("192.168.43.1", 8080, 18080)
        .receiver("192.168.43.1", 20121, 20121)
        .receiver("192.168.43.1", 8080, 28080)
        .save();
    const km::Machine loaded = km::Machine::load(machine.root());
    EXPECT_EQ(loaded.loopbackPortOf("192.168.43.1", 8080), 28080);
    EXPECT_EQ(loaded.loopbackPortOf("192.168.43.1", 20121), 20121);
    // An address without a mapping gives no port rather than the requested one.
    EXPECT_EQ(loaded.loopbackPortOf("192.168.43.2", 8080), std::nullopt);
    // Three calls, but only two different pairs of address and port.
    EXPECT_EQ(loaded.receiverPorts().size(), 2u);
}

TEST(ReceiverPortsTest, PortThatIsNoNumberIsADamagedDescription) {
    kestro::test::TemporaryMachine machine;
    machine.builder().save();
    {
        // Overwrites the saved description. "80x" starts with digits, so a parser that stopped at
        // the first other character would accept it as 80.
        std::ofstream out(machine.root() / "machine.json", std::ios::trunc);
        out << R"({"format": 1, "receivers": {"192.168.43.1": {"80x": 18080}}})";
    }
    EXPECT_THROW(km::Machine::load(machine.root()), std::runtime_error);
}

}  // namespace
