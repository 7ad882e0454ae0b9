// A machine folder of its own for one test: created empty in a fresh temporary folder, named by
// KESTRO_MACHINE while the object lives, removed afterwards.
#pragma once

#include <filesystem>

#include "kestro/machine/machine_builder.h"

namespace kestro::test {

class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class TemporaryMachine {
  public:
    TemporaryMachine();
    ~TemporaryMachine();

    std::filesystem::path root() const { return folder_.path() / "machine"; }
    machine::MachineBuilder& builder() { return builder_; }

  private:
    TemporaryFolder folder_;
    machine::MachineBuilder builder_;
};

}  // namespace kestro::test
