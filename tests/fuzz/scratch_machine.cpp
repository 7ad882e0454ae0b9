/*
 * Sets up one simulated machine per process in a temporary folder, and compares the entries found
 * there with a listing taken earlier. scratchMachine comes first, as it makes the folder and sets
 * the environment variable; the listing from entriesBelow is then passed as `before` to
 * requireNothingOutside after each unpacking. A broken rule prints the path and aborts.
 */
#include "scratch_machine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "kestro/machine/machine_builder.h"

namespace kestro::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path& temporaryFolder() {
    static fs::path folder;
    return folder;
}

void removeTemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(temporaryFolder(), ignored);
}

[[noreturn]] void fail(const char* what, const fs::path& path) {
    std::fprintf(stderr, "%s: %s\n", what, path.c_str());
    std::abort();
}

// Compares whole path parts, not text: against /m/Velmo, /m/Velmo/a gives "a" and passes, while
// /m/Velmo2 gives "../Velmo2" and fails. The folder itself gives "." and counts as below.
bool isBelow(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

const fs::path& scratchMachine(uint64_t freeBytes) {
    // Runs once: a later call returns the same folder and its freeBytes is ignored.
    static const fs::path root = [freeBytes] {
        std::string pattern = (fs::temp_directory_path() / "kestro-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            fail("cannot create a temporary folder", pattern);
        }
        // Set before the handler is registered, so that the static path is constructed first and
        // destroyed only after the handler has used it.
        temporaryFolder() = pattern;
        std::atexit(removeTemporaryFolder);
        // Canonical, so that the links' targets compare with it.
        const fs::path machine = fs::canonical(temporaryFolder()) / "machine";
        machine::MachineBuilder(machine).systemFreeBytes(freeBytes).save();
        ::setenv(machine::kMachineVariable, machine.c_str(), 1);
        return machine;
    }();
    return root;
}

std::set<fs::path> entriesBelow(const fs::path& root) {
    std::set<fs::path> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        entries.insert(entry.path());
    }
    return entries;
}

void requireNothingOutside(const fs::path& root, const std::set<fs::path>& before,
                           const fs::path& destination) {
    for (const fs::path& entry : entriesBelow(root)) {
        if (isBelow(entry, destination)) {
            if (fs::is_symlink(entry)) {
                // A loop of links leads nowhere; any other link must end inside.
                std::error_code error;
                // Accepts a missing tail, so a link to a file that does not exist is judged too.
                const fs::path target = fs::weakly_canonical(entry, error);
                const bool loop = error == std::errc::too_many_symbolic_link_levels;
                if (!loop && (error || !isBelow(target, destination))) {
                    fail("link leading out of the destination", entry);
                }
            }
        } else if (!before.contains(entry) && entry != destination) {
            fail("written outside the destination", entry);
        }
    }
}

}  // namespace kestro::fuzz
