#include "tarpex_machine_fixture.h"

#include <fstream>
#include <iterator>

namespace kestro::test {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that does not exist yet reads as an empty string, so polling may begin before any
    // output.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TarpexMachineFixture::TearDown() {
    run_.reset();
    endMachineProcesses();
}

void TarpexMachineFixture::plugDongle(machine::Shape shape, dongle::DongleSetup setup,
                                      double timeFactor) {
    machine_.builder().timeFactor(timeFactor).add(shape, {.drive = "E:", .volume = kVolumeName});
    const auto& description = machine_.builder().save();
    // The shape added just above is the last one plugged, hence back().
    dongle_ = std::make_unique<dongle::DongleFirmware>(
        description, machine_.builder().plugged().back(), std::move(setup));
}

void TarpexMachineFixture::unplugDongle() {
    // Taken before the removal, since volume() looks the folder up in the current machine
    // description.
    const fs::path volumeFolder = volume();
    machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    if (!kWindowsFlavour) {
        // macOS unmounts the volume: its folder under /Volumes is gone.
        fs::create_directories(machine_.root() / "Unmounted");
        fs::rename(volumeFolder, machine_.root() / "Unmounted" / kVolumeName);
    }
    dongle_->unplug();
}

fs::path TarpexMachineFixture::dataFolder() {
    return kWindowsFlavour ? machine().publicFolder() / "Velmo" : machine().homeFolder() / ".Velmo";
}

fs::path TarpexMachineFixture::programFolderIn(const fs::path& base) {
    return base / relativeProgramFolder();
}

std::string TarpexMachineFixture::programName() {
    return kWindowsFlavour ? "tarpex.exe" : "tarpex";
}

std::string TarpexMachineFixture::relativeProgramFolder() {
    return kWindowsFlavour ? "tarpex" : "tarpex.app/Contents/MacOS";
}

void TarpexMachineFixture::installApplication(const std::string& version) {
    installZraStandin(
        dataFolder(), version,
        kWindowsFlavour ? ZraInstallForm::WindowsExecutable : ZraInstallForm::MacBundle);
}

void TarpexMachineFixture::start(const fs::path& folder, const std::vector<std::string>& arguments,
                                 bool withLibrary) {
    installTarpex(folder, programName(), withLibrary);
    // The new run is constructed before the one held in run_ is destroyed.
    run_ = std::make_unique<TarpexRun>(folder / programName(), arguments, outputFile());
}

bool TarpexMachineFixture::waitForOutput(const std::string& text,
                                         std::chrono::milliseconds timeout) {
    // Each poll rereads the whole file, so text printed before the call counts too.
    return waitUntil([&] { return output().find(text) != std::string::npos; }, timeout);
}

}  // namespace kestro::test
