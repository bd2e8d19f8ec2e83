#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// A form body: ordered name/value pairs sent as application/x-www-form-urlencoded.
using FormBody = QList<QPair<QString, QString>>;
using RequestBody = std::variant<std::monostate, nlohmann::ordered_json, FormBody, QByteArray>;

// What an interceptor sees of a request and may change before it is sent.
struct HttpRequestOptions
{
    QByteArray method = "GET";
    QUrl uri;
    // Header names as set; order kept for logs.
    QList<QPair<QString, QString>> headers;
    RequestBody body;
    // Markers for interceptors ("not_auth", "public", "ignoreTokenError").
    QVariantMap extra;

    std::optional<QString> header(const QString &name) const;
    void setHeader(const QString &name, const QString &value);
};

struct HttpResponse
{
    int statusCode = 0;
    QString reasonPhrase;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    HttpRequestOptions request;

    std::optional<QByteArray> header(const QByteArray &name) const;
};

// A failed call: no answer at all (time-out, connection) or an answer with an error status.
class HttpFailure : public std::exception
{
public:
    enum class Type { Timeout, BadResponse, ConnectionError, Unknown };

    HttpFailure(Type type, HttpRequestOptions request, QString message,
                std::optional<HttpResponse> response = std::nullopt);

    Type type() const { return m_type; }
    const HttpRequestOptions &request() const { return m_request; }
    const std::optional<HttpResponse> &response() const { return m_response; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

    static QString typeName(Type type);

private:
    Type m_type;
    HttpRequestOptions m_request;
    QString m_message;
    std::optional<HttpResponse> m_response;
    std::string m_what;
};
