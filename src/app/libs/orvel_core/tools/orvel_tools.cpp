/*
 * Prints tagged progress lines, completes relative links, writes files and fetches them over the
 * network. loadFile() builds its address with useGlobalLinkIfNeed() and yields raw bytes that can
 * go straight to saveFile(); a file that can't be opened and a failed request are both reported
 * through throwError().
 */
#include "orvel_tools.h"

#include <cstdio>
#include <memory>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <qcoro/qcoronetworkreply.h>

#include "support/libs/logger/logger_extension.h"
#include "support/utils/app_builder_exception.h"

namespace OrvelTools {

void log(const QString &text)
{
    std::fprintf(stdout, "[ORVEL SDK] %s\n", qPrintable(text));
    // Flushed at once so the line appears immediately even when output goes to a pipe or file.
    std::fflush(stdout);
}

QString useGlobalLinkIfNeed(const QString &link, const QString &base)
{
    // An empty link stays empty instead of turning into the base. Base "x/" with link "//a.ttf"
    // gives "x///a.ttf", then "x//a.ttf".
    QString result = link;
    if (!link.isEmpty() && !link.startsWith(QStringLiteral("http"), Qt::CaseInsensitive))
        result = base + link;
    return result.replace(QStringLiteral("///"), QStringLiteral("//"));
}

QString saveFile(const QByteArray &bytes, const QString &path)
{
    const QString message = QStringLiteral("saving file with path [%1]").arg(path);
    std::fprintf(stdout, "%s\n", qPrintable(message));
    log(message);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throwError(QStringLiteral("CAN NOT SAVE FILE [%1]").arg(path), file.errorString());
    file.write(bytes);
    return path;
}

QCoro::Task<QByteArray> loadFile(QNetworkAccessManager &network, QString base, QString link)
{
    const QString url = useGlobalLinkIfNeed(link, base);
    const QString failure =
        QStringLiteral("CAN NOT LOAD FILE WITH URL[%1]. PLEASE CHECK URL GETTING").arg(url);
    log(QStringLiteral("loading file from url: [%1]").arg(url));
    // The caller owns a reply, so the unique_ptr frees it on the throwing paths too.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
    co_await reply.get();
    // Without an HTTP answer the attribute is empty and reads as 0, which leaves the failure to
    // the error() check below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status > 399) {
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throwError(failure, QStringLiteral("%1 - %2 %3").arg(url).arg(status).arg(reason));
    }
    if (reply->error() != QNetworkReply::NoError)
        throwError(failure, reply->errorString());
    const QByteArray body = reply->readAll();
    // Decoded for the log only: text shows its first 100 characters, binary data just its length.
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(body);
    if (decoder.hasError())
        log(QStringLiteral("loaded response[%1] length %2").arg(url).arg(body.size()));
    else
        log(QStringLiteral("loaded response[%1]: %2").arg(url, text.left(100)));
    co_return body;
}

} // namespace OrvelTools
