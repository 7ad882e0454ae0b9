// raskett's update.ini: any file read into the three keys of its section, then freed; a key
// given twice replaces its copy, and the sanitizers catch a copy freed twice, lost or read past
// its end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "kestro/machine/current_machine.h"
#include "scratch_machine.h"

extern "C" {
#include "update_config.h"
}

namespace {

namespace fs = std::filesystem;

constexpr char kIniFile[] = "C:/Fuzz/update.ini";

const fs::path& iniFile() {
    static const fs::path file = [] {
        kestro::fuzz::scratchMachine(1 << 20);
        const fs::path folder = kestro::machine::currentMachine()->systemDriveFolder() / "Fuzz";
        fs::create_directories(folder);
        return folder / "update.ini";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(iniFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    tUpdateKestroConfig config{};
    updateKestro_ConfigRead(kIniFile, &config);
    updateKestro_ConfigFree(&config);
    return 0;
}
