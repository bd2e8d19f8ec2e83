/*
 * Finds and sets headers without regard to case and builds the text of a failure.
 */
#include "http_types.h"

std::optional<QString> HttpRequestOptions::header(const QString &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void HttpRequestOptions::setHeader(const QString &name, const QString &value)
{
    // The first match keeps its place and spelling: setting "content-type" over "Content-Type"
    // changes only the value.
    for (auto &[key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            existing = value;
            return;
        }
    }
    headers.append({name, value});
}

std::optional<QByteArray> HttpResponse::header(const QByteArray &name) const
{
    // For a repeated header such as Set-Cookie only the first value is returned; read the list for
    // the rest.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

HttpFailure::HttpFailure(Type type, HttpRequestOptions request, QString message,
                         std::optional<HttpResponse> response)
    : m_type(type)
    , m_request(std::move(request))
    , m_message(std::move(message))
    , m_response(std::move(response))
{
    // Built once and stored, because what() hands out a pointer into it. It reads the members, as
    // the parameters have been moved from.
    m_what = (typeName(m_type) + QStringLiteral(": ") + m_message).toStdString();
}

QString HttpFailure::typeName(Type type)
{
    switch (type) {
    case Type::Timeout:
        return QStringLiteral("timeout");
    case Type::BadResponse:
        return QStringLiteral("badResponse");
    case Type::ConnectionError:
        return QStringLiteral("connectionError");
    case Type::Unknown:
        return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enumeration.
    return {};
}
