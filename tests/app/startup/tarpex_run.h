// tarpex started as a process of the simulated machine (kestro-machine run), from a folder on a
// dongle volume (or any machine folder), with the library next to it as the product ships it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kestro::test {

// Copies the built tarpex into `folder` under `programName`, with libtessaro beside it unless
// told not to.
void installTarpex(const std::filesystem::path& folder, const std::string& programName,
                   bool withLibrary = true);

// One run of tarpex on the current machine.
class TarpexRun {
  public:
    // Starts `program` with `arguments` on the current machine (offscreen, finding the
    // stand-ins' libraries in the build); its output goes to `outputFile`.
    TarpexRun(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const std::filesystem::path& outputFile);
    ~TarpexRun();
    TarpexRun(const TarpexRun&) = delete;
    TarpexRun& operator=(const TarpexRun&) = delete;

    // Waits (bounded) for the program to end; its exit code, or -1 when it did not end or was
    // ended by a signal.
    int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    bool running();
    // True once the program has ended by a signal (as a termination inside the machine ends it).
    bool endedBySignal();
    // Ends the program (and what it started in its process group) and collects it.
    void end();

  private:
    int pid_ = 0;
    bool collected_ = false;
    int status_ = 0;
};

}  // namespace kestro::test
