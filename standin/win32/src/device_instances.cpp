/*
 * Hands out numbers for node ids and finds the id again from the number. Two maps, one for each
 * direction, grow together under one mutex and never lose an entry, so a number is not reused.
 */
#include "device_instances.h"

#include <mutex>
#include <unordered_map>

namespace kestro::win32 {

namespace {

struct Registry {
    std::mutex mutex;
    DWORD next = 1;  // 0 is never a device node
    std::unordered_map<std::string, DWORD> numbers;
    std::unordered_map<DWORD, std::string> ids;
};

Registry& registry() {
    static Registry* instance = new Registry;  // outlives every static destructor
    return *instance;
}

}  // namespace

DWORD devInstOf(const std::string& nodeId) {
    Registry& devices = registry();
    std::lock_guard lock(devices.mutex);
    auto [it, added] = devices.numbers.try_emplace(nodeId, devices.next);
    // The counter moves only for a new id: ids A, B, A get 1, 2, 1, and the next new one gets 3.
    if (added) {
        devices.ids.emplace(devices.next++, nodeId);
    }
    return it->second;
}

std::optional<std::string> nodeIdOf(DWORD devInst) {
    Registry& devices = registry();
    std::lock_guard lock(devices.mutex);
    auto it = devices.ids.find(devInst);
    return it == devices.ids.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace kestro::win32
