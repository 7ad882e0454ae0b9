// The power-management assertions that the process holds, for tests.
#pragma once

#include <string>
#include <vector>

namespace kestro::macos {

struct HeldPowerAssertion {
    std::string type;
    std::string name;
    unsigned level = 0;
};

std::vector<HeldPowerAssertion> heldPowerAssertions();

}  // namespace kestro::macos
