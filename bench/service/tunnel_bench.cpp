// Throughput of the TCP tunnel: a file fetched from a loopback server through the library's
// Wi-Fi engine and the dongle firmware stand-in, against the same file fetched directly over
// loopback TCP in the same run. Prints both rates and their ratio.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// Sends the file to every connection that sends a line, then closes it.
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

  private:
    void serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            char byte = 0;
            while (client >= 0 && ::recv(client, &byte, 1, 0) == 1 && byte != '\n') {
            }
            size_t sent = 0;
            while (client >= 0 && sent < file_.size()) {
                const ssize_t n =
                    ::send(client, file_.data() + sent, file_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            if (client >= 0) {
                ::close(client);
            }
        }
    }

    std::vector<char> file_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A machine with a KestroOne dongle whose tunnel leads to the file server, and the engine on it.
class TunnelRig {
  public:
    explicit TunnelRig(const FileServer& server) {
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
        // Unpaced: the measure is what the library carries, not the emulated USB link's rate.
        dongle_->transport().wifi()->setPaced(false);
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

double tunnelRate = 0;
double directRate = 0;

size_t fetchThroughTunnel(std::vector<uint8_t>& buffer) {
    tZd_KestroWifi_TcpPortInfoTag* port = nullptr;
    if (zd_Kestro_Wifi_TcpOpenConnection(&port, kReceiverPort, 1, 3000) != 0 ||
        zd_Kestro_Wifi_TcpWaitForConnected(port, 5000) != 1) {
        throw std::runtime_error("tunnel open");
    }
    const uint8_t line[] = "GET\n";
    zd_Kestro_Wifi_TcpWriteData(port, line, sizeof line - 1, 1000);
    size_t received = 0;
    for (;;) {
        zd_Kestro_Wifi_TcpWaitForReadReady(port, 1000);
        const int32_t got =
            zd_Kestro_Wifi_TcpReadData(port, buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (got < 0) {
            break;
        }
        received += static_cast<size_t>(got);
    }
    zd_Kestro_Wifi_FreeTcpPortInfo(&port);
    return received;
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

void BM_TunnelThroughDongle(benchmark::State& state) {
    TunnelRig rig(server());
    std::vector<uint8_t> buffer(64 * 1024);
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t received = fetchThroughTunnel(buffer);
        if (received != kFileSize) {
            state.SkipWithError("short transfer through the tunnel");
            return;
        }
        bytes += received;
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

BENCHMARK(BM_TunnelThroughDongle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DirectLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// Collects the byte rates of both runs for the ratio.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end()) {
                continue;
            }
            if (run.benchmark_name().find("Tunnel") != std::string::npos) {
                tunnelRate = rate->second;
            } else {
                directRate = rate->second;
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (tunnelRate > 0 && directRate > 0) {
        std::printf("tunnel %.1f MB/s, direct loopback %.1f MB/s, tunnel/direct = %.4f\n",
                    tunnelRate / 1e6, directRate / 1e6, tunnelRate / directRate);
    }
    benchmark::Shutdown();
    return 0;
}
