/*
 * Maps handle values to shared kernel objects in one process-wide table and keeps the last error
 * of each thread. registerObject adds an object, lookupObject hands out a further reference to it,
 * and CloseHandle takes it out. A mutex guards the table; the last error is thread-local and needs
 * no lock.
 */
#include "handle_table.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "kestro_win32/errors.h"
#include "kestro_win32/handle_count.h"
#include "kestro_win32/handles.h"

namespace kestro::win32 {

namespace {

// Handle values are multiples of 4 starting high enough never to collide with small integers
// or INVALID_HANDLE_VALUE, as on Windows.
struct HandleTable {
    std::mutex mutex;
    // Handles run 0x1000, 0x1004, 0x1008 and so on. The value only grows, so closing a handle does
    // not free its number for a newer object.
    uintptr_t next = 0x1000;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
};

HandleTable& table() {
    static HandleTable* instance = new HandleTable;  // outlives every static destructor
    return *instance;
}

thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

void setInvalidHandleError() {
    lastError = ERROR_INVALID_HANDLE;
}

HANDLE registerObject(std::shared_ptr<KernelObject> object) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    const uintptr_t value = handles.next;
    handles.next += 4;
    handles.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

size_t openHandleCount() {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    return handles.objects.size();
}

std::shared_ptr<KernelObject> lookupObject(HANDLE handle) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    auto it = handles.objects.find(reinterpret_cast<uintptr_t>(handle));
    // The reference is copied under the lock, so a concurrent CloseHandle cannot destroy the
    // object in between. An unknown handle sets no error here; that is left to the caller, as
    // lookup<T> does.
    return it == handles.objects.end() ? nullptr : it->second;
}

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" DWORD GetLastError(void) {
    return lastError;
}

extern "C" void SetLastError(DWORD error) {
    lastError = error;
}

extern "C" BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> released;  // destroyed after the table lock is dropped
    {
        HandleTable& handles = table();
        std::lock_guard lock(handles.mutex);
        auto it = handles.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (it == handles.objects.end()) {
            lastError = ERROR_INVALID_HANDLE;
            return FALSE;
        }
        // Moving the reference out keeps erase from running a destructor under the lock.
        // HidInterfaceObject's destructor, for one, waits for its I/O thread to end.
        released = std::move(it->second);
        handles.objects.erase(it);
    }
    return TRUE;
}
