/*
 * Keeps a process-wide table of power assertions that create fills, release empties and
 * heldPowerAssertions copies out; no power setting of the host is touched. One mutex guards both
 * the table and the id counter.
 */
#include <IOKit/pwr_mgt/IOPMLib.h>

#include <map>
#include <mutex>

#include "kestro_macos/power_assertions.h"

namespace {

std::mutex assertionsMutex;
// Never destroyed: a program may release its assertion while static objects are torn down.
auto* const assertions = new std::map<IOPMAssertionID, kestro::macos::HeldPowerAssertion>();
// Incremented before use, so the first id handed out is 1.
IOPMAssertionID lastId = 0;

// Text that does not fit in 255 UTF-8 bytes plus the terminator makes the conversion fail and
// gives an empty string, not a shortened one.
std::string textOf(CFStringRef text) {
    char buffer[256] = {};
    return CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "";
}

}  // namespace

extern "C" IOReturn IOPMAssertionCreateWithName(CFStringRef assertionType, IOPMAssertionLevel level,
                                                CFStringRef assertionName,
                                                IOPMAssertionID* assertionId) {
    if (assertionType == nullptr || assertionName == nullptr || assertionId == nullptr) {
        return kIOReturnBadArgument;
    }
    std::lock_guard lock(assertionsMutex);
    *assertionId = ++lastId;
    (*assertions)[*assertionId] = {textOf(assertionType), textOf(assertionName), level};
    return kIOReturnSuccess;
}

extern "C" IOReturn IOPMAssertionRelease(IOPMAssertionID assertionId) {
    std::lock_guard lock(assertionsMutex);
    // An unknown id, or one already released, erases nothing and is reported as a bad argument.
    return assertions->erase(assertionId) == 1 ? kIOReturnSuccess : kIOReturnBadArgument;
}

namespace kestro::macos {

std::vector<HeldPowerAssertion> heldPowerAssertions() {
    std::lock_guard lock(assertionsMutex);
    std::vector<HeldPowerAssertion> held;
    for (const auto& [id, assertion] : *assertions) {
        held.push_back(assertion);
    }
    return held;
}

}  // namespace kestro::macos
