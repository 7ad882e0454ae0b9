// The simulated macOS machine for the tests of quillane and pellwick: bundles installed into
// volumes and the home folder, programs started as machine processes with their output in a
// file, dongles plugged with kestro-machine, and what the stand-ins recorded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestro_test/temporary_machine.h"
#include "zra_standin.h"

namespace kestro::test {

// An application bundle `<folder>/<name>.app` whose executable is a copy of `program`, named
// `name`, with the bundle identifier `identifier`; returns the bundle.
std::filesystem::path installBundle(const std::filesystem::path& folder, const std::string& name,
                                    const std::filesystem::path& program,
                                    const std::string& identifier);

// The streaming application stand-in as `<folder>/<name>.app` with the given identifier.
std::filesystem::path installZraBundle(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& identifier);

// A copy of the start app bundle "Launch Velmo.app" (with the agent inside) in `folder`.
std::filesystem::path installStartApp(const std::filesystem::path& folder);

// Starts `executable` as a process of the current machine with its standard output and error
// going to `log`; the machine pid.
uint32_t startWithLog(const std::filesystem::path& executable, const std::filesystem::path& log);

// Plugs a dongle of shape `shape` with `kestro-machine plug`; its plug id.
std::string plugWithTool(const std::filesystem::path& machineRoot, const std::string& shape,
                         const std::string& volume);

// The lines of a JSON-lines record file that parse.
std::vector<nlohmann::json> recordedEvents(const std::filesystem::path& file);

std::string fileText(const std::filesystem::path& file);

}  // namespace kestro::test
