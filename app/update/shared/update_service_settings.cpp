#include "update/update_service_settings.h"

#include <QDebug>
#include <QSslCertificate>
#include <map>
#include <mutex>

#include "core/shared_log_categories.h"

namespace {

QString setting(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// Peer verification against the system's authorities and those of `extraAuthorities`.
QSslConfiguration configurationTrusting(const QString& extraAuthorities) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraAuthorities.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(extraAuthorities, QSsl::Pem);
        if (extra.isEmpty()) {
            qCDebug(updateServiceLog)
                << "UpdateServiceSettings : no certificate in" << extraAuthorities;
        }
        // Naming authorities replaces the system's on-demand list, so both are named.
        configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    }
    return configuration;
}

}  // namespace

UpdateServiceSettings UpdateServiceSettings::fromEnvironment() {
    UpdateServiceSettings settings;
    settings.production = {setting("TARPEX_UPDATE_SERVER", "https://zraupdate.velmo.com"),
                           setting("TARPEX_UPDATE_FALLBACK", "https://198.51.100.20")};
    settings.staging = {setting("TARPEX_UPDATE_STAGING_SERVER", "https://zraupdate-test.velmo.com"),
                        setting("TARPEX_UPDATE_STAGING_FALLBACK", "https://198.51.100.21")};
    settings.extraCertificateAuthorities = qEnvironmentVariable("TARPEX_UPDATE_CA_FILE");
    return settings;
}

QSslConfiguration UpdateServiceSettings::sslConfiguration() const {
    // Reading the system's store takes a good part of a second, and every request of an update
    // needs the configuration: each one is built once per process and shared from then on.
    struct Built {
        std::mutex mutex;
        std::map<QString, QSslConfiguration> byFile;
    };
    // Never destroyed: the program's updater worker is not joined and may still ask while the
    // process exits.
    static Built* const built = new Built;
    const std::lock_guard lock(built->mutex);
    auto found = built->byFile.find(extraCertificateAuthorities);
    if (found == built->byFile.end()) {
        found = built->byFile
                    .emplace(extraCertificateAuthorities,
                             configurationTrusting(extraCertificateAuthorities))
                    .first;
    }
    return found->second;
}
