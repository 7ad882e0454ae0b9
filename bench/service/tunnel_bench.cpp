// Throughput of the TCP tunnel through the library's Wi-Fi engine and the dongle firmware
// stand-in, in both directions:
// - download (a file fetched from a loopback server): paced at the USB link's rate against the
//   link's ceiling, and unpaced in MB/s against the same file fetched directly over loopback TCP;
// - upload (a file written to a loopback sink): paced against its own ceiling, and unpaced.
// Prints every rate and ratio.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/machine_builder.h"
#include "log/zd_log.h"
#include "mq/queue_dir.h"
#include "tessaro/kestro_wifi.h"
#include "util/zd_util.h"
#include "wifi/wifi_link.h"

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;
namespace kd = kestro::dongle;

constexpr size_t kFileSize = 8 * 1024 * 1024;
constexpr uint16_t kReceiverPort = 8080;

// Loopback server: a connection whose first line is "GET" gets the file and is closed; one whose
// first line is "PUT" is read until it closes, and the bytes it carried are counted.
class FileServer {
  public:
    FileServer() : file_(kFileSize) {
        for (size_t i = 0; i < file_.size(); ++i) {
            file_[i] = static_cast<char>(i * 31 + (i >> 12));
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("file server");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FileServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    uint16_t port() const { return port_; }
    const std::vector<char>& file() const { return file_; }

    // Waits until an upload of `bytes` bytes has ended; false when it ended short or not at all.
    bool waitForUpload(size_t bytes) {
        std::unique_lock lock(mutex_);
        uploadEnded_.wait_for(lock, std::chrono::seconds(60),
                              [&] { return uploaded_.has_value(); });
        const bool complete = uploaded_ == bytes;
        uploaded_.reset();
        return complete;
    }

  private:
    void serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            std::string line;
            char byte = 0;
            while (::recv(client, &byte, 1, 0) == 1 && byte != '\n') {
                line.push_back(byte);
            }
            if (line == "PUT") {
                receive(client);
            } else {
                send(client);
            }
            ::close(client);
        }
    }

    void send(int client) {
        size_t sent = 0;
        while (sent < file_.size()) {
            const ssize_t n =
                ::send(client, file_.data() + sent, file_.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
    }

    void receive(int client) {
        std::vector<char> buffer(64 * 1024);
        size_t received = 0;
        ssize_t n;
        while ((n = ::recv(client, buffer.data(), buffer.size(), 0)) > 0) {
            received += static_cast<size_t>(n);
        }
        std::lock_guard lock(mutex_);
        uploaded_ = received;
        uploadEnded_.notify_all();
    }

    std::vector<char> file_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable uploadEnded_;
    std::optional<size_t> uploaded_;
};

// A machine with a KestroOne dongle whose tunnel leads to the file server, and the engine on it.
class TunnelRig {
  public:
    TunnelRig(const FileServer& server, bool paced) {
        char pattern[] = "/tmp/kestro-tunnel-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("temporary folder");
        }
        folder_ = pattern;
        km::MachineBuilder builder(folder_ / "machine");
        builder.add(km::Shape::KestroOneVx25);
        const km::Machine& description = builder.save();
        setenv("KESTRO_MACHINE", (folder_ / "machine").c_str(), 1);
        kd::DongleSetup setup;
        setup.wifi.accessPoint = kd::AccessPoint{.ssid = "Bench", .receiver = {192, 168, 43, 1}};
        setup.receivers = {{"192.168.43.1", kReceiverPort, server.port()}};
        dongle_ =
            std::make_unique<kd::DongleFirmware>(description, builder.plugged().back(), setup);
        // Unpaced, the measure is what the library carries rather than the emulated link's rate.
        dongle_->transport().wifi()->setPaced(paced);
        // The dongle holds a report back while the host's reader has 24 untaken ones (with the
        // 8 link slots a late sender may catch up, never more than the host's 32-report input
        // ring), so a reader that the busy machine holds up loses nothing: the measure is the
        // rate, not the scheduler.
        dongle_->wifi()->waitForHostReader(24);
        zd_Util_CreateQueueDir();
        zd_Log_Init();
        zd_Kestro_Wifi_PreInit(ZD_KESTRO_MODE_KESTRO_ONE);
        if (zd_Kestro_Wifi_Init(nullptr, nullptr) != 0) {
            throw std::runtime_error("engine");
        }
        tZd_KestroWifi_FoundInterfaceTag found{};
        for (int i = 0; i < 100 && !zd_Kestro_Wifi_WaitForFoundInterface(100, &found); ++i) {
        }
        // The dongle joins its network shortly after it is plugged in.
        for (int i = 0; i < 100 && dongle_->wifi()->connectionState() != kd::kConnected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    kd::WifiFirmware& wifi() const { return *dongle_->wifi(); }
    ~TunnelRig() {
        zd_Kestro_Wifi_Stop();
        dongle_.reset();
        unsetenv("KESTRO_MACHINE");
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

  private:
    fs::path folder_;
    std::unique_ptr<kd::DongleFirmware> dongle_;
};

// Opens a tunnel port to the server and sends it `line`.
tZd_KestroWifi_TcpPortInfoTag* openPort(const char* line) {
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    if (zd_Kestro_Wifi_TcpOpenConnection(&port, kReceiverPort, 1, 3000) != 0 ||
        zd_Kestro_Wifi_TcpWaitForConnected(port, 5000) != 1) {
        throw std::runtime_error("tunnel open");
    }
    zd_Kestro_Wifi_TcpWriteData(port, reinterpret_cast<const uint8_t*>(line),
                                static_cast<uint32_t>(std::strlen(line)), 1000);
    return port;
}

size_t fetchThroughTunnel(kd::WifiFirmware& wifi, std::vector<uint8_t>& buffer) {
    tZd_KestroWifi_TcpPortInfoTag* port = openPort("GET\n");
    size_t received = 0;
    for (;;) {
        zd_Kestro_Wifi_TcpWaitForReadReady(port, 1000);
        const int32_t got =
            zd_Kestro_Wifi_TcpReadData(port, buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (got < 0) {
            break;
        }
        received += static_cast<size_t>(got);
        wifi.tunnelBytesTaken(static_cast<uint64_t>(got));
    }
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
    return received;
}

// Writes the whole file through the tunnel and closes the port; true once the server has it all.
bool uploadThroughTunnel(FileServer& server) {
    tZd_KestroWifi_TcpPortInfoTag* port = openPort("PUT\n");
    const auto* data = reinterpret_cast<const uint8_t*>(server.file().data());
    size_t sent = 0;
    while (sent < kFileSize) {
        const uint32_t piece =
            static_cast<uint32_t>(std::min<size_t>(kFileSize - sent, ZD_KESTRO_WIFI_TCP_WRITE_MAX));
        const int32_t accepted = zd_Kestro_Wifi_TcpWriteData(port, data + sent, piece, 5000);
        if (accepted <= 0) {
            break;
        }
        sent += static_cast<size_t>(accepted);
    }
    // A close may overtake a write still queued: a write of nothing waits until the last one
    // has gone out, then the close follows it.
    zd_Kestro_Wifi_TcpWriteData(port, data, 0, 5000);
    zd_Kestro_Wifi_TcpCloseConnection(port);
    const bool complete = sent == kFileSize && server.waitForUpload(kFileSize);
    zd_Kestro_Wifi_TcpWaitForDisconnected(port, 5000);
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
    return complete;
}

size_t fetchDirect(uint16_t serverPort, std::vector<uint8_t>& buffer) {
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(serverPort);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("direct connect");
    }
    ::send(sock, "GET\n", 4, MSG_NOSIGNAL);
    size_t received = 0;
    for (;;) {
        const ssize_t got = ::recv(sock, buffer.data(), buffer.size(), 0);
        if (got <= 0) {
            break;
        }
        received += static_cast<size_t>(got);
    }
    ::close(sock);
    return received;
}

FileServer& server() {
    static FileServer instance;
    return instance;
}

// Arguments of the tunnel benchmarks: 1 paced at the link's rate, 0 unpaced.
void BM_TunnelDownload(benchmark::State& state) {
    TunnelRig rig(server(), state.range(0) != 0);
    std::vector<uint8_t> buffer(64 * 1024);
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t received = fetchThroughTunnel(rig.wifi(), buffer);
        if (received != kFileSize) {
            state.SkipWithError("short transfer through the tunnel");
            return;
        }
        bytes += received;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_TunnelUpload(benchmark::State& state) {
    TunnelRig rig(server(), state.range(0) != 0);
    size_t bytes = 0;
    for (auto _ : state) {
        if (!uploadThroughTunnel(server())) {
            state.SkipWithError("short transfer through the tunnel");
            return;
        }
        bytes += kFileSize;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_DirectLoopback(benchmark::State& state) {
    std::vector<uint8_t> buffer(64 * 1024);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes += fetchDirect(server().port(), buffer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(BM_TunnelDownload)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_TunnelUpload)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_DirectLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// The USB link carries one 2048-byte report per 125 us microframe in each direction.
constexpr double kMicroframeSeconds = 125e-6;
// Download: every 02 80 frame carries the connection's two ports (4 bytes) and then data.
constexpr double kDownloadCeiling = (ZD_WIFI_FRAME_PAYLOAD_MAX - 4) / kMicroframeSeconds;
// Upload: one write of the largest size goes out as frames of at most the TCP chunk size, one
// per microframe; what the link can carry is that write's frames back to back (the writer's
// pause after a write may overlap the frames still on their way, so it is no part of the bound).
constexpr double kFramesPerWrite =
    (ZD_KESTRO_WIFI_TCP_WRITE_MAX + ZD_WIFI_FRAME_TCP_CHUNK_MAX - 1) / ZD_WIFI_FRAME_TCP_CHUNK_MAX;
constexpr double kUploadCeiling =
    ZD_KESTRO_WIFI_TCP_WRITE_MAX / (kFramesPerWrite * kMicroframeSeconds);

// Collects the byte rates of every run, by name, for the ratios.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) {
                rates_[run.benchmark_name()] = rate->second;
            }
        }
    }
    double rate(const std::string& name) const {
        const auto found = rates_.find(name);
        return found != rates_.end() ? found->second : 0;
    }

  private:
    std::map<std::string, double> rates_;
};

void printAgainstCeiling(const char* what, double rate, double ceiling, const char* aim) {
    if (rate > 0) {
        std::printf("%s %.2f MB/s, ceiling %.2f MB/s, ratio = %.3f (aim %s)\n", what, rate / 1e6,
                    ceiling / 1e6, rate / ceiling, aim);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double unpaced = reporter.rate("BM_TunnelDownload/0/min_time:2.000/real_time");
    const double direct = reporter.rate("BM_DirectLoopback/min_time:0.500/real_time");
    if (unpaced > 0 && direct > 0) {
        std::printf("unpaced download %.1f MB/s, direct loopback %.1f MB/s, tunnel/direct = %.4f\n",
                    unpaced / 1e6, direct / 1e6, unpaced / direct);
    }
    const double upload = reporter.rate("BM_TunnelUpload/0/min_time:2.000/real_time");
    if (upload > 0) {
        std::printf("unpaced upload %.1f MB/s\n", upload / 1e6);
    }
    printAgainstCeiling("paced upload", reporter.rate("BM_TunnelUpload/1/min_time:2.000/real_time"),
                        kUploadCeiling, "none set");
    // The paced download's ratio last.
    printAgainstCeiling("paced download",
                        reporter.rate("BM_TunnelDownload/1/min_time:2.000/real_time"),
                        kDownloadCeiling, ">= 0.95");
    benchmark::Shutdown();
    return 0;
}
