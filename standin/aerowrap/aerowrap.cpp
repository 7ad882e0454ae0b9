// The desktop-composition helper library as the windows flavour loads it ("aerowrap.dll"). It
// switches nothing: each call of its one export is recorded as a line "SystemEnableAero <n>"
// in "<machine>/aerowrap/calls.log", and the call answers the number in
// "<machine>/aerowrap/result" (0 when that file is missing), so tests can make it refuse.
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path machineFolder() {
    const char* root = std::getenv("KESTRO_MACHINE");
    return root != nullptr && *root != '\0' ? std::filesystem::path(root) / "aerowrap"
                                            : std::filesystem::path();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int SystemEnableAero(int enable) {
    const std::filesystem::path folder = machineFolder();
    if (folder.empty()) {
        return 0;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream(folder / "calls.log", std::ios::app) << "SystemEnableAero " << enable << '\n';
    int result = 0;
    std::ifstream(folder / "result") >> result;
    return result;
}
