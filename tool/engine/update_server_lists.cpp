/*
 * Builds the server lists from environment variables or built-in addresses, and gets the TLS
 * configuration from UpdateServiceSettings. Each variable is read by itself, so one list can be
 * replaced while the others keep their defaults. The lists are a snapshot: a later change of the
 * environment does not reach an object already built.
 */
#include "update_server_lists.h"

#include "update/update_service_settings.h"

namespace {

// A set variable replaces the defaults whole, and an empty one counts as not set. "a,,b" gives "a"
// and "b"; a lone comma gives an empty list, not the defaults.
QStringList setting(const char* variable, std::initializer_list<const char*> defaults) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) {
        return value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    QStringList list;
    for (const char* address : defaults) {
        list << QLatin1String(address);
    }
    return list;
}

}  // namespace

UpdateServerLists UpdateServerLists::fromEnvironment() {
    UpdateServerLists lists;
    lists.worldWide = setting("MENDOR_UPDATE_WORLD_SERVERS",
                              {"https://zraupdate.velmo.com", "https://198.51.100.20"});
    lists.worldWideStaging = setting("MENDOR_UPDATE_WORLD_STAGING_SERVERS",
                                     {"https://zraupdate-test.velmo.com", "https://198.51.100.21"});
    lists.china = setting("MENDOR_UPDATE_CHINA_SERVERS",
                          {"http://zraupdate1.velmo.cn", "http://zraupdate2.velmo.cn",
                           "http://zraupdate3.velmo.cn", "http://198.51.100.30"});
    lists.chinaStaging =
        setting("MENDOR_UPDATE_CHINA_STAGING_SERVERS",
                {"http://zraupdate1-test.velmo.cn", "http://zraupdate2-test.velmo.cn",
                 "http://zraupdate3-test.velmo.cn", "http://198.51.100.31"});
    lists.extraCertificateAuthorities = qEnvironmentVariable("MENDOR_UPDATE_CA_FILE");
    return lists;
}

QSslConfiguration UpdateServerLists::sslConfiguration() const {
    // Only the extra authorities are handed over; the other settings stay as UpdateServiceSettings
    // sets them up.
    UpdateServiceSettings trust;
    trust.extraCertificateAuthorities = extraCertificateAuthorities;
    return trust.sslConfiguration();
}
