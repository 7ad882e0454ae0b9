// Where the update tool finds the update web service: two groups of servers, each with a
// production and a staging list (the staging lists serve test mode), and the certificate
// authorities it trusts beside the system's. Settings of the deployment, read from the
// environment so that a test can name its own servers without turning verification off.
#pragma once

#include <QSslConfiguration>
#include <QStringList>

struct UpdateServerLists {
    QStringList worldWide;  // https
    QStringList worldWideStaging;
    QStringList china;  // plain http: that group's servers speak nothing else
    QStringList chinaStaging;
    QString extraCertificateAuthorities;  // a PEM file; empty: none

    // The defaults, each list replaced by the comma-separated addresses of
    // MENDOR_UPDATE_WORLD_SERVERS, MENDOR_UPDATE_WORLD_STAGING_SERVERS, MENDOR_UPDATE_CHINA_SERVERS
    // or MENDOR_UPDATE_CHINA_STAGING_SERVERS when set; the authorities from MENDOR_UPDATE_CA_FILE.
    static UpdateServerLists fromEnvironment();

    const QStringList& worldWideFor(bool testMode) const {
        return testMode ? worldWideStaging : worldWide;
    }
    const QStringList& chinaFor(bool testMode) const { return testMode ? chinaStaging : china; }

    // Peer and host verification against the system's authorities and the extra ones.
    QSslConfiguration sslConfiguration() const;
};
