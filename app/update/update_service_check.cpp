// The updater's questions to the update web service: which address to use, whether a package
// is offered, and the package's MD5.
#include <QDebug>

#include "update/update_service_protocol.h"
#include "update/update_service_request.h"
#include "update/update_timing.h"
#include "update/zra_update_handler.h"

namespace {

// Answers of the probe, the version query and the MD5 query are small; a longer one is cut off
// as a failed request.
constexpr qint64 kMaxServiceAnswerBytes = 1024 * 1024;

}  // namespace

QString CZRAUpdateHandler::_getDownloadServer() {
    return _getDownloadServerForWorldWide();
}

// Probes only the base address. The fallback is returned untested, so a non-empty result does not
// prove that a server answers.
QString CZRAUpdateHandler::_getDownloadServerForWorldWide() {
    // The mode is read once, so base and fallback come from the same pair even if the mode changes
    // during the probe.
    const UpdateServiceAddresses& addresses = m_serviceSettings.addresses(m_bIsTestMode.load());
    return _checkUrlIsResponse(update_protocol::probeUrl(addresses.base)) ? addresses.base
                                                                          : addresses.fallback;
}

bool CZRAUpdateHandler::_checkUrlIsResponse(const QString& url) {
    qDebug() << "CZRAUpdateHandler : qsUrl = " << url;
    const ServiceAnswer answer =
        getAndWait(url, m_serviceSettings.sslConfiguration(),
                   update_timing::hostMs(update_timing::kServiceAnswerMs), kMaxServiceAnswerBytes);
    // Only the error decides: a 404 or 500 is an error to Qt, while a redirect, which is not
    // followed, counts as an answer.
    const bool isWork = answer.error == QNetworkReply::NoError;
    qDebug() << "CZRAUpdateHandler : isWork =" << isWork;
    return isWork;
}

// Blocks through the probe and the query, and emits the result signal once on each path: 0 for an
// offered package, 1 otherwise. A listener cannot tell a failed request from an answer that offers
// nothing.
void CZRAUpdateHandler::_checkUpdate() {
    _updataInfoReset();
    const QString base = _getDownloadServer();
    // Reached when the probe fails and the configured fallback is empty.
    if (base.isEmpty()) {
        emit sigUpdateCheckNewVersionResult(1);
        return;
    }
    const QString url = update_protocol::versionQueryUrl(base);
    qDebug() << "_checkUpdate : qsUrl = " << url;
    const ServiceAnswer answer =
        getAndWait(url, m_serviceSettings.sslConfiguration(),
                   update_timing::hostMs(update_timing::kServiceAnswerMs), kMaxServiceAnswerBytes);
    if (answer.error != QNetworkReply::NoError) {
        qDebug() << "failure:" << answer.errorText;
        emit sigUpdateCheckNewVersionResult(1);
        return;
    }
    _saveGetVersionInfo(update_protocol::bodyText(answer.body));
    emit sigUpdateCheckNewVersionResult(m_nInfoId != 0 ? 0 : 1);
}

// Overwrites all four fields together, so values of two answers never mix. A JSON object without
// "Info_id" gives m_nInfoId 0, which _checkUpdate reports as 1.
void CZRAUpdateHandler::_saveGetVersionInfo(const QString& answer) {
    const update_protocol::PackageDescription description =
        update_protocol::parsePackageDescription(answer);
    m_nInfoId = description.infoId;
    m_qsVersion = description.version;
    m_qsAppName = description.appName;
    m_nAppSize = description.appSize;
}

// Relies on the app name and id stored by _saveGetVersionInfo, so a version query has to come
// first. True means that a body was taken; an empty body still leaves the MD5 empty.
bool CZRAUpdateHandler::_readMd5Info(const QString& base) {
    // Cleared ahead of every exit, so a failed read cannot leave an earlier package's MD5 in
    // place.
    m_qsMD5Info.clear();
    if (m_qsAppName.isEmpty() || base.isEmpty()) {
        return false;
    }
    const QSslConfiguration ssl = m_serviceSettings.sslConfiguration();
    const int limit = update_timing::hostMs(update_timing::kServiceAnswerMs);
    const ServiceAnswer answer =
        getAndWait(update_protocol::md5Url(base, m_nInfoId), ssl, limit, kMaxServiceAnswerBytes);
    if (answer.error != QNetworkReply::NoError) {
        qDebug() << "_readMd5Info - error1 = " << answer.error;
        return false;
    }
    if (answer.status == 303) {
        if (!update_protocol::isFollowableRedirect(answer.location)) {
            qDebug() << "_readMd5Info : redirect refused" << answer.location;
            return false;
        }
        // The second request gets the full time limit again, so this method can block for up to
        // twice that limit.
        const ServiceAnswer redirected = getAndWait(update_protocol::locationText(answer.location),
                                                    ssl, limit, kMaxServiceAnswerBytes);
        if (redirected.error != QNetworkReply::NoError) {
            qDebug() << "_readMd5Info - error2 = " << redirected.error;
            return false;
        }
        m_qsMD5Info = update_protocol::md5Text(redirected.body);
        return true;
    }
    if (answer.status == 200) {
        m_qsMD5Info = update_protocol::md5Text(answer.body);
        return true;
    }
    // Any other status without an error, such as 204, leaves the MD5 empty.
    return false;
}
