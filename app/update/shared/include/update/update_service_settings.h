// Where the update web service is and whom the program trusts to be it. Read in one place, from
// the environment, so a deployment (or a test) can name other servers and an extra certificate
// authority without turning certificate verification off.
#pragma once

#include <QSslConfiguration>
#include <QString>

struct UpdateServiceAddresses {
    QString base;      // probed first
    QString fallback;  // used without a probe when the base does not answer
};

struct UpdateServiceSettings {
    UpdateServiceAddresses production;
    UpdateServiceAddresses staging;
    // A PEM file of certificate authorities trusted in addition to the system's; empty: none.
    QString extraCertificateAuthorities;

    // The defaults, overridden by TARPEX_UPDATE_SERVER, TARPEX_UPDATE_FALLBACK,
    // TARPEX_UPDATE_STAGING_SERVER, TARPEX_UPDATE_STAGING_FALLBACK and TARPEX_UPDATE_CA_FILE.
    static UpdateServiceSettings fromEnvironment();

    const UpdateServiceAddresses& addresses(bool testMode) const {
        return testMode ? staging : production;
    }

    // Peer verification against the system's authorities and the extra ones; every request to
    // the service uses it. Built on the first call for each file of extra authorities and kept
    // for the rest of the process (any thread).
    QSslConfiguration sslConfiguration() const;
};
