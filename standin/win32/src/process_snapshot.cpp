/*
 * Lists the machine's processes through the Toolhelp calls. CreateToolhelp32Snapshot copies the
 * process table into a ProcessSnapshot and returns a handle to it. The First and Next calls,
 * narrow and wide, share walk, which checks the caller's entry, moves the cursor and has fill
 * write the result. The cursor belongs to the snapshot, so all users of one handle advance the
 * same walk.
 */
#include "kestro_win32/process_snapshot.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "handle_table.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "kestro_win32/errors.h"
#include "utf16.h"

namespace kestro::win32 {

namespace {

// The machine's processes at the moment of the snapshot, walked with a cursor.
class ProcessSnapshot : public KernelObject {
  public:
    explicit ProcessSnapshot(std::vector<machine::ProcessEntry> processes)
        : processes_(std::move(processes)) {}

    // The process at the cursor after moving it to the start (or one further); null at the end.
    const machine::ProcessEntry* step(bool fromStart) {
        // The lock guards the cursor. The returned pointer outlives it because the list does not
        // change after construction, but the snapshot itself must stay alive.
        std::lock_guard lock(mutex_);
        next_ = fromStart ? 0 : next_;
        return next_ < processes_.size() ? &processes_[next_++] : nullptr;
    }

  private:
    std::mutex mutex_;
    std::vector<machine::ProcessEntry> processes_;
    size_t next_ = 0;
};

// Default thread priority class of a normal process.
constexpr LONG kNormalPriority = 8;

template <typename Entry>
void fill(const machine::ProcessEntry& process, Entry* entry) {
    // The caller's size is saved across the clearing, since walk checks it again when the same
    // entry is passed to the next call.
    const DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof *entry);
    entry->dwSize = size;
    entry->th32ProcessID = process.pid;
    entry->cntThreads = 1;
    entry->pcPriClassBase = kNormalPriority;
    if constexpr (sizeof(entry->szExeFile[0]) == 1) {
        // Leaving out the last element keeps a zero from the memset as terminator, so a longer
        // name is cut to 259 characters.
        const size_t length = std::min(process.imageName.size(), size_t{MAX_PATH - 1});
        std::memcpy(entry->szExeFile, process.imageName.data(), length);
    } else {
        const std::wstring name = toUtf16Units(process.imageName);
        const size_t length = std::min(name.size(), size_t{MAX_PATH - 1});
        std::copy_n(name.begin(), length, entry->szExeFile);
    }
}

template <typename Entry>
BOOL walk(HANDLE snapshot, Entry* entry, bool fromStart) {
    const auto object = lookup<ProcessSnapshot>(snapshot);
    if (!object) {
        return FALSE;
    }
    // This check comes before the step, so a rejected entry does not cost the caller a process.
    if (entry == nullptr || entry->dwSize < sizeof(Entry)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    const machine::ProcessEntry* process = object->step(fromStart);
    if (process == nullptr) {
        // At the end the cursor stays put: further Next calls fail in the same way until a First
        // call rewinds it.
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    fill(*process, entry);
    return TRUE;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    // Other flags are ignored as long as processes are asked for.
    if ((flags & TH32CS_SNAPPROCESS) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const auto machine = kestro::machine::currentMachine();
    return registerObject(
        std::make_shared<ProcessSnapshot>(kestro::machine::ProcessTable(*machine).list()));
}

extern "C" BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return walk(snapshot, entry, true);
}

extern "C" BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return walk(snapshot, entry, false);
}

extern "C" BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) {
    return walk(snapshot, entry, true);
}

extern "C" BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) {
    return walk(snapshot, entry, false);
}
