#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

// Sends "https://127.0.0.1:<port>" requests as plain HTTP to a loopback test server and
// remembers what was asked for, so code that insists on HTTPS can be tested without TLS.
class LoopbackNam : public QNetworkAccessManager
{
public:
    QList<QNetworkRequest> requests;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        requests.append(request);
        QNetworkRequest plain(request);
        QUrl url = request.url();
        if (url.scheme() == QLatin1String("https") && url.host() == QLatin1String("127.0.0.1"))
            url.setScheme(QStringLiteral("http"));
        plain.setUrl(url);
        return QNetworkAccessManager::createRequest(op, plain, data);
    }
};
