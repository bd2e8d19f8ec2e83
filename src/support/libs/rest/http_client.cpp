/*
 * Runs one HTTP call as a coroutine. send passes the request through the onRequest steps, lets
 * transfer exchange it with the server, and then runs either the onResponse or the onError steps,
 * in list order each time. transfer encodes the body, drives a QNetworkReply under the time-outs
 * and the size cap, and throws HttpFailure for a broken exchange or a status outside 2xx. send
 * catches that failure and offers it to the error steps, one of which may still turn it into an
 * answer.
 */
#include "http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <qcoro/qcoronetworkreply.h>

namespace {

// Deletion is deferred because the coroutine can resume from within one of the reply's own
// signals, where deleting the reply at once would pull it away from under its caller.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

// Set before the chain runs, so that interceptors and logs see the request as it is sent.
void setContentType(HttpRequestOptions &request)
{
    const QString type = QStringLiteral("Content-Type");
    // A content type set by the caller wins, whatever the case of its name. Raw bytes and an empty
    // body get none here.
    if (request.header(type))
        return;
    if (std::holds_alternative<nlohmann::ordered_json>(request.body))
        request.setHeader(type, QStringLiteral("application/json"));
    else if (std::holds_alternative<FormBody>(request.body))
        request.setHeader(type, QStringLiteral("application/x-www-form-urlencoded"));
}

QByteArray encodeBody(const HttpRequestOptions &request)
{
    return std::visit(
        [](const auto &body) -> QByteArray {
            using B = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<B, nlohmann::ordered_json>) {
                return QByteArray::fromStdString(body.dump());
            } else if constexpr (std::is_same_v<B, FormBody>) {
                QUrlQuery form;
                // Encoding each part first keeps a plus sign from reaching the server bare, where
                // form decoders read it as a space: "a+b" is sent as "a%2Bb" and "a&b" as "a%26b".
                // Repeated names are kept, in order.
                for (const auto &[name, value] : body)
                    form.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(name)),
                                      QString::fromUtf8(QUrl::toPercentEncoding(value)));
                return form.query(QUrl::FullyEncoded).toUtf8();
            } else if constexpr (std::is_same_v<B, QByteArray>) {
                return body;
            } else {
                return QByteArray();
            }
        },
        request.body);
}

} // namespace

HttpClient::HttpClient(QNetworkAccessManager &network)
    : m_network(network)
{}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

void HttpClient::insertInterceptor(size_t index, std::shared_ptr<HttpInterceptor> interceptor)
{
    // An index past the end is cut to the size, so index 5 in a chain of two appends.
    m_interceptors.insert(m_interceptors.begin() +
                              std::ptrdiff_t(std::min(index, m_interceptors.size())),
                          std::move(interceptor));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequestOptions request)
{
    // The chain is copied so that interceptors added meanwhile do not disturb this call.
    const auto chain = m_interceptors;
    setContentType(request);
    // C++ allows no co_await inside a catch block, so the failure is stored here and the error
    // steps run after the try.
    std::optional<HttpFailure> failure;
    std::optional<HttpResponse> response;
    try {
        for (const auto &interceptor : chain)
            request = co_await interceptor->onRequest(std::move(request));
        // transfer takes the request by reference; it lives in this frame, which waits until the
        // transfer is over.
        response = co_await transfer(request);
    } catch (const HttpFailure &f) {
        // A request step that throws skips the later request steps and the transfer, yet all error
        // steps are still offered the failure. Other exception types go straight to the caller.
        failure = f;
    }
    if (response) {
        // These steps run outside the try, so a failure thrown by one of them reaches the caller
        // without passing through onError.
        for (const auto &interceptor : chain)
            response = co_await interceptor->onResponse(std::move(*response));
        co_return std::move(*response);
    }
    for (const auto &interceptor : chain) {
        // The first step that returns an answer ends the call: later error steps do not see the
        // failure, and the answer skips the onResponse steps. Otherwise the returned failure,
        // possibly a changed one, goes to the next step.
        ErrorOutcome outcome = co_await interceptor->onError(std::move(*failure));
        if (auto *answer = std::get_if<HttpResponse>(&outcome))
            co_return std::move(*answer);
        failure = std::get<HttpFailure>(std::move(outcome));
    }
    throw std::move(*failure);
}

QCoro::Task<HttpResponse> HttpClient::transfer(const HttpRequestOptions &request)
{
    const QByteArray body = encodeBody(request);
    QNetworkRequest networkRequest(request.uri);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name.toUtf8(), value.toUtf8());
    networkRequest.setTransferTimeout(int(m_timeout.count()));
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);

    // Only a GET without a body can use get(), which is called without one; a GET with a body goes
    // out as a custom request.
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        body.isEmpty() && request.method == "GET"
            ? m_network.get(networkRequest)
            : m_network.sendCustomRequest(networkRequest, request.method, body));
    if (m_deadline.count() > 0) {
        // The timer is a child of the reply and goes away with it, so no path has to stop it.
        auto *deadline = new QTimer(reply.get());
        deadline->setSingleShot(true);
        deadline->setInterval(m_deadline);
        QObject::connect(deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
        if (m_deadlineFrom == DeadlineFrom::send) {
            deadline->start();
        } else {
            QObject::connect(reply.get(), &QNetworkReply::requestSent, deadline, [deadline] {
                // requestSent can come again, for instance after a redirect; a running timer is
                // left alone so that the deadline covers the whole exchange.
                if (!deadline->isActive())
                    deadline->start();
            });
        }
    }
    bool tooLarge = false;
    if (m_maxResponseBytes > 0) {
        // A declared length is checked before the body arrives, a streamed one as it grows.
        const qint64 limit = m_maxResponseBytes;
        QNetworkReply *watched = reply.get();
        const auto check = [watched, limit, &tooLarge](qint64 received) {
            const QVariant declared = watched->header(QNetworkRequest::ContentLengthHeader);
            // With a limit of 1000, a declared length of 5000 fails as soon as the headers arrive,
            // with received still 0. Without a declared length the abort comes once more than 1000
            // bytes are in; exactly 1000 pass.
            if (received > limit || (declared.isValid() && declared.toLongLong() > limit)) {
                // The flag must be set before the abort, which can finish the reply at once and
                // resume the waiting coroutine.
                tooLarge = true;
                watched->abort();
            }
        };
        QObject::connect(watched, &QNetworkReply::metaDataChanged, watched, [check] { check(0); });
        QObject::connect(watched, &QNetworkReply::downloadProgress, watched,
                         [check](qint64 received, qint64) { check(received); });
    }
    co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    // The size checks refer to this frame; nothing may call them once it is gone.
    reply->disconnect();
    // Tested before the status and the reply's error, because this abort also leaves a cancelled
    // reply and would otherwise be reported as a time-out.
    if (tooLarge) {
        throw HttpFailure(HttpFailure::Type::ConnectionError, request,
                          QStringLiteral("Ответ больше %1 байт").arg(m_maxResponseBytes));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt reports an error for statuses such as 404 as well, so the reply's error counts only
    // together with a 2xx status. Other statuses go on to BadResponse below and keep their headers
    // and body.
    const bool success = status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
    // No answer at all, or headers of a success and then a broken connection: a torn body is
    // never an answer.
    if (!status.isValid() || (success && reply->error() != QNetworkReply::NoError)) {
        // Nothing but the time-outs aborts a reply once the size cap is told apart above, so a
        // cancelled reply timed out.
        HttpFailure::Type type = HttpFailure::Type::ConnectionError;
        if (reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::TimeoutError)
            type = HttpFailure::Type::Timeout;
        else if (reply->error() == QNetworkReply::UnknownNetworkError)
            type = HttpFailure::Type::Unknown;
        throw HttpFailure(type, request, reply->errorString());
    }

    HttpResponse response;
    response.statusCode = status.toInt();
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    // The request as the interceptors left it, so that later steps can inspect it or send it
    // again.
    response.request = request;
    if (response.statusCode < 200 || response.statusCode > 299) {
        const QString message = QStringLiteral("Http status error [%1]").arg(response.statusCode);
        throw HttpFailure(HttpFailure::Type::BadResponse, request, message, std::move(response));
    }
    co_return response;
}
