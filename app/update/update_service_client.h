// The updater's questions to the update web service: which address to use, whether it answers,
// whether a package is offered and the package's MD5. Each request runs in a local event loop on
// the calling thread (the updater's worker) and is bounded in time.
#pragma once

#include <QString>

#include "update/update_package.h"
#include "update/update_service_settings.h"

class UpdateServiceClient {
  public:
    // Both outlive the client.
    UpdateServiceClient(const UpdateServiceSettings& settings, UpdatePackage& package);

    // The version query: fills the package description afresh; true when a package is offered.
    bool queryPackage(bool testMode);
    // The base address to use now: the probed base of the production pair (staging in test
    // mode), or its fallback when the probe does not answer. Chosen afresh on every call.
    QString _getDownloadServer(bool testMode);
    // True when a GET of `url` ends without an error.
    bool _checkUrlIsResponse(const QString& url);
    // The MD5 query for the offered package; stores the MD5 text, following one 303.
    bool _readMd5Info(const QString& base);

  private:
    QString _getDownloadServerForWorldWide(bool testMode);
    void _saveGetVersionInfo(const QString& answer);

    const UpdateServiceSettings& m_serviceSettings;
    UpdatePackage& m_package;
};
