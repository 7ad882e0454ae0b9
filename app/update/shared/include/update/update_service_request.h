// One GET to the update web service, sent and awaited in a local event loop on the calling
// thread with a network access manager of its own. Redirects are never followed here (the
// callers follow a 303 themselves, by the service's rules); the wait is bounded.
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QString>

struct ServiceAnswer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    int status = 0;  // HTTP status; 0 when no answer arrived
    QByteArray body;
    QByteArray location;  // the Location header
};

// A GET request for the service: the given TLS settings, no automatic redirect.
QNetworkRequest serviceRequest(const QString& url, const QSslConfiguration& ssl);

// Sends GET and waits until the answer is complete, at most `hostTimeoutMs`; an answer that
// takes longer, or whose body grows beyond `maxBodyBytes`, ends as OperationCanceledError.
ServiceAnswer getAndWait(const QString& url, const QSslConfiguration& ssl, int hostTimeoutMs,
                         qint64 maxBodyBytes);
