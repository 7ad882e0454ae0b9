/*
 * Reads the update service's addresses and an optional certificate file's path from environment
 * variables, with built-in values for the addresses. The TLS configuration is built on each call
 * of sslConfiguration(), so the certificate file is read again each time.
 */
#include "update/update_service_settings.h"

#include <QDebug>
#include <QSslCertificate>

namespace {

// A variable that is set but empty counts as unset and gives the fallback.
QString setting(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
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
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCertificateAuthorities.isEmpty()) {
        const QList<QSslCertificate> extra =
            QSslCertificate::fromPath(extraCertificateAuthorities, QSsl::Pem);
        // A file that yields no certificate is only logged: the list set below then holds the
        // system's authorities alone, and peer verification stays on.
        if (extra.isEmpty()) {
            qDebug() << "UpdateServiceSettings : no certificate in" << extraCertificateAuthorities;
        }
        // Naming authorities replaces the system's on-demand list, so both are named.
        configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    }
    return configuration;
}
