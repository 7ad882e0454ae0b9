/*
 * Turns a package description into fixed routes on an HttpStandin. offer measures and hashes the
 * file, then routes the version query, the MD5 and the file, the last two under the package's info
 * id; offerNothing routes a version answer with Info_id 0. Both set the probe routes first. The
 * constructor chosen decides between HTTPS and plain HTTP, and baseAddress follows it.
 */
#include "kestro/services/update_service.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace kestro::services {

namespace {

// The answer object of the version query, with its members as the service writes them: the two
// integers as JSON numbers, or as strings of their digits.
std::string versionAnswer(uint32_t infoId, const std::string& version, const std::string& appName,
                          uint64_t appSize, bool numbersAsStrings) {
    // An info id of 17 is written as 17 or, with numbersAsStrings, as "17".
    const std::string quote = numbersAsStrings ? "\"" : "";
    return "{\"Info_id\":" + quote + std::to_string(infoId) + quote + ",\"Version\":\"" + version +
           "\",\"AppName\":\"" + appName + "\",\"AppSize\":" + quote + std::to_string(appSize) +
           quote + ",\"Notes\":\"stand-in\"}";
}

// Owns one digest context. Bytes count in the order they are added, and hex() finishes the digest,
// so call it once, after the last add.
class Md5 {
  public:
    Md5() : context_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context_, EVP_md5(), nullptr); }
    ~Md5() { EVP_MD_CTX_free(context_); }
    void add(const char* data, size_t size) { EVP_DigestUpdate(context_, data, size); }
    std::string hex() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_, digest.data(), &length);
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < length; ++i) {
            // High half first: the byte 0xAF becomes "af".
            text += kDigits[digest[i] >> 4];
            text += kDigits[digest[i] & 15];
        }
        return text;
    }

  private:
    EVP_MD_CTX* context_;
};

}  // namespace

std::string versionQueryTarget(const std::string& productCode) {
    // Routes match the whole target, query included, so a client must send both param entries in
    // exactly this order.
    return "/api/application/update/15/v2.2.0?param=VX40-v2.0&param=" + productCode;
}

std::string md5Hex(const std::string& bytes) {
    Md5 md5;
    md5.add(bytes.data(), bytes.size());
    return md5.hex();
}

std::string md5HexOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    Md5 md5;
    std::vector<char> piece(1 << 20);
    // The last, short read fails but still delivers bytes, hence the gcount test. A file of 1.5
    // MiB is added as 1048576 and 524288 bytes; the next read yields 0 and ends the loop.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        md5.add(piece.data(), static_cast<size_t>(in.gcount()));
    }
    return md5.hex();
}

UpdateService::UpdateService(const std::filesystem::path& certificate,
                             const std::filesystem::path& key)
    : tls_(true), http_(std::make_shared<TlsContext>(certificate, key)) {}

// The null context makes the server skip the TLS handshake.
UpdateService::UpdateService() : tls_(false), http_(nullptr) {}

std::string UpdateService::baseAddress() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(http_.port());
}

void UpdateService::answerProbes() {
    http_.route(kProbeTarget, Answer::text("{\"newVersion\":1}"));
    http_.route("/", Answer::text("update service"));
}

void UpdateService::offer(const OfferedPackage& package) {
    answerProbes();
    // The argument of value_or is evaluated even when appSize is set, so the file must exist in
    // either case; file_size throws otherwise. The same holds for the MD5 below.
    const uint64_t size = package.appSize.value_or(std::filesystem::file_size(package.file));
    http_.route(versionQueryTarget(package.productCode),
                Answer::text(versionAnswer(package.infoId, package.version, package.appName, size,
                                           package.numbersAsStrings)));
    const std::string id = std::to_string(package.infoId);
    http_.route(kMd5TargetPrefix + id,
                Answer::text(package.md5.value_or(md5HexOfFile(package.file))));
    http_.route(kFileTargetPrefix + id, Answer::ofFile(package.file));
}

void UpdateService::offerNothing(const std::string& productCode) {
    answerProbes();
    http_.route(versionQueryTarget(productCode), Answer::text(versionAnswer(0, "", "", 0, false)));
}

}  // namespace kestro::services
