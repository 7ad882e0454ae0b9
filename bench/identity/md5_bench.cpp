// Throughput of libvornik's MD5 helpers against OpenSSL's MD5 on the same buffers and the same
// file, in one run; prints the ratio ours/OpenSSL for each pair at the end.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include "vornik/md5.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSmallBuffer = 64 * 1024;
constexpr std::size_t kLargeBuffer = 16 * 1024 * 1024;
constexpr std::size_t kFileSize = 64 * 1024 * 1024;
constexpr std::size_t kReadChunkSize = 64 * 1024;  // the same chunk the library reads with

const std::vector<unsigned char>& benchmarkBytes() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> pattern(kFileSize);
        std::uint32_t state = 0x9e3779b9u;
        for (auto& byte : pattern) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<unsigned char>(state >> 24);
        }
        return pattern;
    }();
    return bytes;
}

// The benchmark file in the current folder, removed when the run ends. A name relative to the
// current folder means the same file to the library on every flavour, where an absolute host
// path would be no Windows path.
class BenchmarkFile {
  public:
    BenchmarkFile() : path_("vornik-md5-bench-" + std::to_string(::getpid()) + ".bin") {
        std::ofstream file(path_, std::ios::binary);
        const auto& bytes = benchmarkBytes();
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ok_ = file.good();
    }
    ~BenchmarkFile() {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    BenchmarkFile(const BenchmarkFile&) = delete;
    BenchmarkFile& operator=(const BenchmarkFile&) = delete;

    bool ok() const { return ok_; }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    bool ok_ = false;
};

const BenchmarkFile* benchmarkFile = nullptr;

// OpenSSL's MD5 through EVP, with the algorithm fetched and the context made once, as a caller
// that digests many buffers would do.
class OpenSslMd5 {
  public:
    OpenSslMd5() : md_(EVP_MD_fetch(nullptr, "MD5", nullptr)), context_(EVP_MD_CTX_new()) {}
    ~OpenSslMd5() {
        EVP_MD_CTX_free(context_);
        EVP_MD_free(md_);
    }
    OpenSslMd5(const OpenSslMd5&) = delete;
    OpenSslMd5& operator=(const OpenSslMd5&) = delete;

    bool ok() const { return md_ != nullptr && context_ != nullptr; }
    bool begin() { return EVP_DigestInit_ex2(context_, md_, nullptr) == 1; }
    bool update(const void* data, std::size_t size) {
        return EVP_DigestUpdate(context_, data, size) == 1;
    }
    bool end(unsigned char* digest) { return EVP_DigestFinal_ex(context_, digest, nullptr) == 1; }

  private:
    EVP_MD* md_;
    EVP_MD_CTX* context_;
};

void setBytesProcessed(benchmark::State& state, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytesPerIteration));
}

void oursData(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const unsigned char* data = benchmarkBytes().data();
    char text[VORNIK_MD5_TEXT_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(lutil_md5_data(data, static_cast<int>(size), text));
        benchmark::ClobberMemory();
    }
    setBytesProcessed(state, size);
}

void opensslData(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const unsigned char* data = benchmarkBytes().data();
    OpenSslMd5 md5;
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        if (!md5.ok() || !md5.begin() || !md5.update(data, size) || !md5.end(digest)) {
            state.SkipWithError("OpenSSL MD5 failed");
            break;
        }
        benchmark::DoNotOptimize(digest);
        benchmark::ClobberMemory();
    }
    setBytesProcessed(state, size);
}

void oursFile(benchmark::State& state) {
    char text[VORNIK_MD5_TEXT_SIZE];
    for (auto _ : state) {
        if (lutil_md5_file(benchmarkFile->path().c_str(), text) == nullptr) {
            state.SkipWithError("lutil_md5_file failed");
            break;
        }
    }
    setBytesProcessed(state, kFileSize);
}

// The same reading as the library's: binary stream, chunks of the same size.
void opensslFile(benchmark::State& state) {
    OpenSslMd5 md5;
    std::vector<unsigned char> chunk(kReadChunkSize);
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            std::fopen(benchmarkFile->path().c_str(), "rb"), &std::fclose);
        if (!file || !md5.ok() || !md5.begin()) {
            state.SkipWithError("OpenSSL file digest failed to start");
            break;
        }
        std::size_t count;
        while ((count = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
            md5.update(chunk.data(), count);
        }
        if (std::ferror(file.get()) != 0 || !md5.end(digest)) {
            state.SkipWithError("OpenSSL file digest failed");
            break;
        }
    }
    setBytesProcessed(state, kFileSize);
}

// Benchmark names: md5_<kind>/ours or md5_<kind>/openssl, followed by the size argument if any.
constexpr std::string_view kNamePrefix = "md5_";
constexpr std::string_view kOursTag = "/ours";
constexpr std::string_view kOpenSslTag = "/openssl";

// Console output as usual, plus the bytes/second of every run kept by name for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so that saved output stays plain text.
    RatioReporter() : ConsoleReporter(::isatty(::fileno(stdout)) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.run_type == Run::RT_Iteration && !run.error_occurred &&
                rate != run.counters.end()) {
                bytesPerSecond_[run.benchmark_name()] = rate->second.value;
            }
        }
    }

    // "md5 data ratio: 0.97 (65536 bytes)" for every benchmark measured on both sides.
    void printRatios() const {
        for (const auto& [name, ours] : bytesPerSecond_) {
            const auto tag = name.find(kOursTag);
            if (name.rfind(kNamePrefix, 0) != 0 || tag == std::string::npos) {
                continue;
            }
            const std::string kind = name.substr(kNamePrefix.size(), tag - kNamePrefix.size());
            const std::string argument = name.substr(tag + kOursTag.size());  // "/65536" or ""
            const auto openssl = bytesPerSecond_.find(std::string(kNamePrefix) + kind +
                                                      std::string(kOpenSslTag) + argument);
            if (openssl == bytesPerSecond_.end() || openssl->second <= 0) {
                continue;
            }
            const std::string size = argument.empty() ? "" : " (" + argument.substr(1) + " bytes)";
            std::printf("md5 %s ratio: %.2f%s\n", kind.c_str(), ours / openssl->second,
                        size.c_str());
        }
    }

  private:
    std::map<std::string, double> bytesPerSecond_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const BenchmarkFile file;
    if (!file.ok()) {
        std::fprintf(stderr, "cannot write the benchmark file %s\n", file.path().c_str());
        return 1;
    }
    benchmarkFile = &file;

    for (const auto size : {kSmallBuffer, kLargeBuffer}) {
        const auto argument = static_cast<std::int64_t>(size);
        benchmark::RegisterBenchmark("md5_data/ours", oursData)->Arg(argument);
        benchmark::RegisterBenchmark("md5_data/openssl", opensslData)->Arg(argument);
    }
    benchmark::RegisterBenchmark("md5_file/ours", oursFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("md5_file/openssl", opensslFile)->Unit(benchmark::kMillisecond);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
