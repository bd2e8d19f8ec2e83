#pragma once

#include <exception>
#include <optional>
#include <string>

#include <QString>

// A subscribe task failed or did not settle.
class FailedSubscribeError : public std::exception
{
public:
    explicit FailedSubscribeError(std::optional<QString> message = std::nullopt);

    const std::optional<QString> &message() const { return m_message; }
    // "FailedSubscribeError", or "FailedSubscribeError: " and the message.
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::optional<QString> m_message;
    std::string m_what;
};
