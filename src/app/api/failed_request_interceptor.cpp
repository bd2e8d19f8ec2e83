/*
 * Turns a failed HTTP call into an error report. Without a response, onError passes the failure on
 * as a plain exception; with one, it builds an event in steps: description, request, response,
 * then tags read from a JSON body. Both bodies go through bodyByLevel with their own level, and
 * the finished event is moved to the reporter last.
 */
#include "failed_request_interceptor.h"

#include "support/json/json_parser.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/rest/http_log_text.h"
#include "support/tools/credential_mask.h"

namespace {

// A member of another type counts as absent, so a numeric code is not converted to text.
std::optional<QString> textMember(const nlohmann::ordered_json &body, const char *name)
{
    auto it = body.find(name);
    if (it == body.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

FailedRequestInterceptor::FailedRequestInterceptor(ErrorReporter &reporter,
                                                   BodyLevel requestBodyLevel,
                                                   BodyLevel responseBodyLevel)
    : m_reporter(reporter)
    , m_requestBodyLevel(requestBodyLevel)
    , m_responseBodyLevel(responseBodyLevel)
{}

// A body over the limit is dropped whole, not shortened: at Small, 4000 characters pass and 4001
// give nothing. The size counts UTF-16 units, not bytes.
std::optional<QString> FailedRequestInterceptor::bodyByLevel(const std::optional<QString> &body,
                                                             BodyLevel level)
{
    if (!body)
        return std::nullopt;
    switch (level) {
    case BodyLevel::Never:
        return std::nullopt;
    case BodyLevel::Small:
        return body->size() <= kSmallBodyLimit ? body : std::nullopt;
    case BodyLevel::Medium:
        return body->size() <= kMediumBodyLimit ? body : std::nullopt;
    case BodyLevel::Always:
        return body;
    }
    return std::nullopt;
}

void FailedRequestInterceptor::onError(const HttpFailure &failure)
{
    const auto &response = failure.response();
    if (!response) {
        m_reporter.captureException(failure);
        return;
    }
    const HttpRequestOptions &request = failure.request();
    const QString uri = request.uri.toString();
    const QString status = QString::number(response->statusCode);

    ErrorEvent event;
    event.exceptionType = QStringLiteral("HttpClientError");
    event.message = QStringLiteral("Failed ") + QString::fromLatin1(request.method) +
                    QLatin1Char(' ') + uri + QStringLiteral(",  status code: ") + status;
    event.mechanismType = QString::fromLatin1(ErrorReporter::kMechanismHttpClient);
    event.mechanismDescription = failure.message();
    event.transaction = request.uri.path();

    ErrorEventRequest eventRequest;
    eventRequest.url = request.uri.toString(QUrl::RemoveQuery);
    if (request.uri.hasQuery())
        eventRequest.queryString = request.uri.query();
    eventRequest.method = QString::fromLatin1(request.method);
    // Masking goes by the header's name; the header stays in the list with its value replaced.
    for (const auto &[name, value] : request.headers) {
        const bool secret = CredentialMask::isCredentialName(name);
        eventRequest.headers.append({name, secret ? CredentialMask::kMask : value});
    }
    // std::monostate stands for a request without a body, which hands bodyByLevel no text rather
    // than an empty one.
    const bool hasBody = !std::holds_alternative<std::monostate>(request.body);
    eventRequest.body = bodyByLevel(
        hasBody ? std::optional<QString>(HttpLogText::requestBody(request)) : std::nullopt,
        m_requestBodyLevel);
    event.request = std::move(eventRequest);

    ErrorEventResponse eventResponse;
    eventResponse.statusCode = response->statusCode;
    eventResponse.body =
        bodyByLevel(response->body.isEmpty()
                        ? std::nullopt
                        : std::optional<QString>(HttpLogText::responseBody(response->body)),
                    m_responseBodyLevel);
    // A missing header yields an empty text, the conversion fails and bodySize is not set; "0" is
    // kept as 0 and "-1" is rejected.
    bool numeric = false;
    const qint64 length =
        response->header("content-length").value_or(QByteArray()).toLongLong(&numeric);
    if (numeric && length >= 0)
        eventResponse.bodySize = length;
    event.response = std::move(eventResponse);

    const auto parsed =
        JsonParser::tryParse(std::string_view(response->body.constData(), response->body.size()));
    // An answer that is not a JSON object, such as an HTML error page, adds no tags from its body.
    if (parsed && parsed->is_object()) {
        const nlohmann::ordered_json &body = *parsed;
        // A string is used as it is; any other non-null value is written out as JSON, so a list
        // with one entry becomes the text ["a"].
        if (auto detail = body.find("detail"); detail != body.end() && !detail->is_null())
            event.tags.insert(QStringLiteral("error_message"),
                              detail->is_string()
                                  ? QString::fromStdString(detail->get<std::string>())
                                  : QString::fromStdString(detail->dump()));
        // code wins over error_code, but only as a string: {"code": 7, "error_code": "E1"} yields
        // the tag E1.
        if (auto code = textMember(body, "code"))
            event.tags.insert(QStringLiteral("error_code"), *code);
        else if (auto errorCode = textMember(body, "error_code"))
            event.tags.insert(QStringLiteral("error_code"), *errorCode);
    }
    event.tags.insert(QStringLiteral("status_code"), status);
    m_reporter.captureEvent(std::move(event));
}
