// Runs a fuzz target over stored inputs without fuzzing: every file named on the command line and
// every file in every folder named there, in name order. The regular test runs replay the corpora
// this way, so an input that once failed keeps being checked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& named) {
    if (!fs::is_directory(named)) {
        return {named};
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(named)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& input : inputsOf(argv[i])) {
            std::ifstream in(input, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", input.c_str());
                return 1;
            }
            // A copy of exactly the input's size, so that a read past its end is caught.
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            auto* copy = new uint8_t[std::max<size_t>(bytes.size(), 1)];
            std::copy(bytes.begin(), bytes.end(), copy);
            LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : copy, bytes.size());
            delete[] copy;
            ++replayed;
        }
    }
    std::printf("%zu inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
