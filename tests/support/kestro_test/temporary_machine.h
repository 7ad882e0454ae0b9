// A machine folder of its own for one test: created empty in a fresh temporary folder, named by
// KESTRO_MACHINE while the object lives, removed afterwards.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"

namespace kestro::test {

// A depth of folder that a user may well choose, and deeper than the 107 bytes of path that a
// local socket's address holds.
inline constexpr size_t kDeepFolderLength = 250;

// Where a test's machine lies, for tests that run once from an ordinary temporary folder and once
// from a deep one.
struct MachineDepth {
    const char* name;
    size_t minimumLength;
};
inline constexpr MachineDepth kMachineDepths[] = {{"OrdinaryFolder", 0},
                                                  {"DeepFolder", kDeepFolderLength}};
inline void PrintTo(const MachineDepth& depth, std::ostream* out) {
    *out << depth.name;
}
inline std::string depthName(const testing::TestParamInfo<MachineDepth>& info) {
    return info.param.name;
}

// A fresh folder in the host's temporary folder, removed with all it holds when the object goes.
class TemporaryFolder {
  public:
    // `minimumLength`: the folder's path is at least that many characters long (nested
    // folders below the fresh one make up the length).
    explicit TemporaryFolder(size_t minimumLength = 0);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path created_;
    std::filesystem::path path_;
};

class TemporaryMachine {
  public:
    // `minimumLength`: the machine folder lies at least that many characters deep.
    explicit TemporaryMachine(size_t minimumLength = 0);
    ~TemporaryMachine();

    std::filesystem::path root() const { return folder_.path() / "machine"; }
    machine::MachineBuilder& builder() { return builder_; }

  private:
    TemporaryFolder folder_;
    machine::MachineBuilder builder_;
};

}  // namespace kestro::test
