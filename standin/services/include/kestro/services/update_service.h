// The update web service stand-in: HTTPS on loopback with a certificate of the test certificate
// authority, serving the reachability probe, the version query, the MD5 query and the file
// request as the program asks for them. The scripted answers of the underlying HttpStandin let a
// test redirect, stall, cut or falsify any of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kestro/services/http_standin.h"

namespace kestro::services {

inline constexpr char kProbeTarget[] = "/api/application/newVersion/1";
inline constexpr char kMd5TargetPrefix[] = "/api/download/md5/";
inline constexpr char kFileTargetPrefix[] = "/api/download/file/";

// The version query's target for a product code ("KESTRO_ZIVE_LITE_MAC", "..._WIN").
std::string versionQueryTarget(const std::string& productCode);

struct OfferedPackage {
    std::string productCode;
    uint32_t infoId = 17;
    std::string version = "4.1.0";
    std::string appName = "Orbalo";
    std::filesystem::path file;
    // AppSize of the answer; none: the file's size.
    std::optional<uint64_t> appSize;
    // The MD5 query's answer; none: the file's MD5 in lower-case hexadecimal.
    std::optional<std::string> md5;
    // Info_id and AppSize as JSON strings of decimal digits (as the update tool reads them)
    // instead of JSON numbers.
    bool numbersAsStrings = false;
};

class UpdateService {
  public:
    // HTTPS with the certificate and key.
    UpdateService(const std::filesystem::path& certificate, const std::filesystem::path& key);
    // Plain HTTP, as the servers of the China group speak it.
    UpdateService();

    HttpStandin& http() { return http_; }
    // "https://127.0.0.1:<port>" ("http://" for plain HTTP), without a trailing slash.
    std::string baseAddress() const;

    // Answers the probe and the bare base address with 200.
    void answerProbes();
    // Probes answered; the version query answers with the package; MD5 and file served.
    void offer(const OfferedPackage& package);
    // Probes answered; the version query answers with Info_id 0.
    void offerNothing(const std::string& productCode);

  private:
    const bool tls_;
    HttpStandin http_;
};

// MD5 of a file (or of bytes) as 32 lower-case hexadecimal characters.
std::string md5HexOfFile(const std::filesystem::path& file);
std::string md5Hex(const std::string& bytes);

}  // namespace kestro::services
