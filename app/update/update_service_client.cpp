/*
 * Asks the update service for the current package and its MD5 and writes the answers into an
 * UpdatePackage that the caller owns. queryPackage clears the old description, picks an address by
 * a probe, sends the version query and stores the parsed result; _readMd5Info then works from the
 * app name and id left there, so it has to come after. Requests block in getAndWait under a time
 * limit and a size limit, and a failure comes back as false without a retry.
 */
#include "update/update_service_client.h"

#include <QDebug>

#include "core/tarpex_log_categories.h"
#include "update/update_service_protocol.h"
#include "update/update_service_request.h"
#include "update/update_timing.h"

namespace {

// Answers of the probe, the version query and the MD5 query are small; a longer one is cut off
// as a failed request.
constexpr qint64 kMaxServiceAnswerBytes = 1024 * 1024;

}  // namespace

// Both are kept as references, so results show at once to other holders of the same package, such
// as UpdateServiceDownload.
UpdateServiceClient::UpdateServiceClient(const UpdateServiceSettings& settings,
                                         UpdatePackage& package)
    : m_serviceSettings(settings), m_package(package) {}

QString UpdateServiceClient::_getDownloadServer(bool testMode) {
    return _getDownloadServerForWorldWide(testMode);
}

// A dead base address costs one time limit on each call, because the outcome of an earlier probe
// is not remembered.
QString UpdateServiceClient::_getDownloadServerForWorldWide(bool testMode) {
    const UpdateServiceAddresses& addresses = m_serviceSettings.addresses(testMode);
    return _checkUrlIsResponse(update_protocol::probeUrl(addresses.base)) ? addresses.base
                                                                          : addresses.fallback;
}

// Serves the probe and also the download's stall watch, which passes the bare base address. The
// status is not compared, so whatever ends without a network or HTTP error counts as alive.
bool UpdateServiceClient::_checkUrlIsResponse(const QString& url) {
    qCDebug(tarpexUpdateLog) << "CZRAUpdateHandler : qsUrl = " << url;
    const ServiceAnswer answer =
        getAndWait(url, m_serviceSettings.sslConfiguration(),
                   update_timing::hostMs(update_timing::kServiceAnswerMs), kMaxServiceAnswerBytes);
    const bool isWork = answer.error == QNetworkReply::NoError;
    qCDebug(tarpexUpdateLog) << "CZRAUpdateHandler : isWork =" << isWork;
    return isWork;
}

bool UpdateServiceClient::queryPackage(bool testMode) {
    // Done before the probe, so a query that fails at any step leaves id 0 and no app name, and
    // _readMd5Info then refuses to run.
    m_package.resetDescription();
    const QString base = _getDownloadServer(testMode);
    if (base.isEmpty()) {
        return false;
    }
    const QString url = update_protocol::versionQueryUrl(base);
    qCDebug(tarpexUpdateLog) << "_checkUpdate : qsUrl = " << url;
    const ServiceAnswer answer =
        getAndWait(url, m_serviceSettings.sslConfiguration(),
                   update_timing::hostMs(update_timing::kServiceAnswerMs), kMaxServiceAnswerBytes);
    if (answer.error != QNetworkReply::NoError) {
        qCDebug(tarpexUpdateLog) << "failure:" << answer.errorText;
        return false;
    }
    // Cutting the body at its first zero byte keeps trailing padding away from the JSON parser,
    // which would reject it.
    _saveGetVersionInfo(update_protocol::bodyText(answer.body));
    // An answer can arrive intact and still offer nothing: an "Info_id" of "0", or one that is no
    // number, is stored as 0 and gives false.
    return m_package.m_nInfoId != 0;
}

// The numbers are already limited to 32 bits: an "AppSize" of 4294967296 arrives as 0, and a
// download that received any bytes then fails its size comparison.
void UpdateServiceClient::_saveGetVersionInfo(const QString& answer) {
    const update_protocol::PackageDescription description =
        update_protocol::parsePackageDescription(answer);
    m_package.m_nInfoId = description.infoId;
    m_package.m_qsVersion = description.version;
    m_package.m_qsAppName = description.appName;
    m_package.m_nAppSize = description.appSize;
}

bool UpdateServiceClient::_readMd5Info(const QString& base) {
    // UpdateServiceDownload::run takes an empty MD5 as a failure, so clearing first keeps it from
    // comparing a new file with an old value.
    m_package.m_qsMD5Info.clear();
    if (m_package.m_qsAppName.isEmpty() || base.isEmpty()) {
        return false;
    }
    const QSslConfiguration ssl = m_serviceSettings.sslConfiguration();
    const int limit = update_timing::hostMs(update_timing::kServiceAnswerMs);
    const ServiceAnswer answer = getAndWait(update_protocol::md5Url(base, m_package.m_nInfoId), ssl,
                                            limit, kMaxServiceAnswerBytes);
    if (answer.error != QNetworkReply::NoError) {
        qCDebug(tarpexUpdateLog) << "_readMd5Info - error1 = " << answer.error;
        return false;
    }
    // Redirects are not followed automatically, so a 303 arrives here as an answer without an
    // error.
    if (answer.status == 303) {
        if (!update_protocol::isFollowableRedirect(answer.location)) {
            qCDebug(tarpexUpdateLog) << "_readMd5Info : redirect refused" << answer.location;
            return false;
        }
        // locationText is also what the check above parsed, so the address requested is the one
        // that was checked.
        const ServiceAnswer redirected = getAndWait(update_protocol::locationText(answer.location),
                                                    ssl, limit, kMaxServiceAnswerBytes);
        if (redirected.error != QNetworkReply::NoError) {
            qCDebug(tarpexUpdateLog) << "_readMd5Info - error2 = " << redirected.error;
            return false;
        }
        m_package.m_qsMD5Info = update_protocol::md5Text(redirected.body);
        return true;
    }
    if (answer.status == 200) {
        m_package.m_qsMD5Info = update_protocol::md5Text(answer.body);
        return true;
    }
    return false;
}
