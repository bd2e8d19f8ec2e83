#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// What a failed HTTP call contributes to an error event. Credentials are masked by whoever
// fills it in, and the reporter masks every one of them once more before it sends.
struct ErrorEventRequest
{
    QString url;
    std::optional<QString> queryString;
    QString method;
    QList<QPair<QString, QString>> headers;
    std::optional<QString> body;
};

struct ErrorEventResponse
{
    int statusCode = 0;
    std::optional<QString> body;
    std::optional<qint64> bodySize;
};

struct ErrorEvent
{
    QString exceptionType;
    QString message;
    QString stackTrace;
    // How the error was caught: the integration's name and a description.
    QString mechanismType = QStringLiteral("generic");
    QString mechanismDescription;
    bool handled = true;
    QMap<QString, QString> tags;
    QString transaction;
    std::optional<ErrorEventRequest> request;
    std::optional<ErrorEventResponse> response;
};

struct Breadcrumb
{
    QDateTime timestamp;
    QString category;
    QString message;
    QMap<QString, QString> data;
};
