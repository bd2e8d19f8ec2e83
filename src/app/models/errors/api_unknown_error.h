#pragma once

#include <exception>
#include <string>

#include <QString>

// A request failed without any error detail.
class ApiUnknownError : public std::exception
{
public:
    explicit ApiUnknownError(QString message);

    const QString &message() const { return m_message; }
    // "Unknown error: " and the message.
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};
