// A simulated machine for one test of the service library, with the host paths of the folders
// the library uses.
#pragma once

#include <filesystem>
#include <string>

#include "kestro_test/temporary_machine.h"

namespace kestro::test {

class ServiceMachine {
  public:
    // `timeFactor` below 1 lets machine time run faster than the host's (see MachineBuilder).
    explicit ServiceMachine(double timeFactor = 1.0);

    // The machine's temporary folder on this host.
    const std::filesystem::path& temporaryFolder() const { return temporaryFolder_; }
    // The name the library uses for a host path inside the machine: the Windows form
    // ("C:\...") in the windows flavour, the host path itself in the macos flavour.
    std::string libraryPath(const std::filesystem::path& hostPath) const;
    // The host path of a path the library made.
    std::filesystem::path hostPath(const std::string& libraryPath) const;

  private:
    std::filesystem::path machineRoot() const { return machine_.root(); }

    TemporaryMachine machine_;
    std::filesystem::path temporaryFolder_;
};

// Writes `text` into the file `path`.
void writeFile(const std::filesystem::path& path, const std::string& text);
std::string readFile(const std::filesystem::path& path);

}  // namespace kestro::test
