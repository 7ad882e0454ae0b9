/*
 * Sends one GET and blocks the caller until it ends, running a local event loop meanwhile. The
 * time limit and the body limit both work by aborting the reply; an abort raises finished, which
 * quits the loop, so every ending leaves by the same route and a limit shows up as an error in the
 * returned ServiceAnswer.
 */
#include "update/update_service_request.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>

QNetworkRequest serviceRequest(const QString& url, const QSslConfiguration& ssl) {
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(ssl);
    // A redirect comes back as an ordinary answer, which lets the caller check its Location before
    // requesting it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

ServiceAnswer getAndWait(const QString& url, const QSslConfiguration& ssl, int hostTimeoutMs,
                         qint64 maxBodyBytes) {
    QNetworkAccessManager manager;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);

    QNetworkReply* reply = manager.get(serviceRequest(url, ssl));
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBodyBytes](qint64 received, qint64) {
                         // The count is cumulative, and a body of exactly maxBodyBytes still
                         // passes.
                         if (received > maxBodyBytes) {
                             reply->abort();
                         }
                     });
    limit.start(hostTimeoutMs);
    // A reply can be complete before the loop runs (an address refused at once).
    if (!reply->isFinished()) {
        loop.exec();
    }

    ServiceAnswer answer;
    answer.error = reply->error();
    answer.errorText = reply->errorString();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.location = reply->rawHeader("Location");
    if (answer.error == QNetworkReply::NoError) {
        answer.body = reply->readAll();
    }
    delete reply;
    return answer;
}
