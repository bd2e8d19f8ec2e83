#pragma once

#include <optional>
#include <string>

#include "http_types.h"

// An API error: the backend answered with an error status.
class RequestException : public std::exception
{
public:
    RequestException(HttpResponse response, QString displayText, std::optional<QString> key);

    const HttpResponse &response() const { return m_response; }
    const QString &displayText() const { return m_displayText; }
    const std::optional<QString> &key() const { return m_key; }

    // "RequestException displayText[...] key[...]"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    HttpResponse m_response;
    QString m_displayText;
    std::optional<QString> m_key;
    std::string m_what;
};
