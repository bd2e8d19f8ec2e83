#include "request_exception.h"

RequestException::RequestException(HttpResponse response, QString displayText,
                                   std::optional<QString> key)
    : m_response(std::move(response))
    , m_displayText(std::move(displayText))
    , m_key(std::move(key))
{
    m_what = toString().toStdString();
}

QString RequestException::toString() const
{
    return QStringLiteral("RequestException displayText[") + m_displayText +
           QStringLiteral("] key[") + m_key.value_or(QStringLiteral("null")) + QLatin1Char(']');
}
