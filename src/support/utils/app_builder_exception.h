#pragma once

#include <exception>
#include <string>

#include <QString>

class AppBuilderException : public std::exception
{
public:
    AppBuilderException(QString message, QString error, QString stackTrace = {});

    const QString &message() const { return m_message; }
    const QString &error() const { return m_error; }
    const QString &stackTrace() const { return m_stackTrace; }

    // The framed text form: "[ORVEL SDK]", two rows of "!", message, "Exception:", error.
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    QString m_error;
    QString m_stackTrace;
    std::string m_what;
};

// Throws an AppBuilderException; an inner AppBuilderException is unwrapped so that
// exceptions never nest.
[[noreturn]] void throwError(const QString &message, const QString &error,
                             const QString &stackTrace = {});
[[noreturn]] void throwError(const QString &message, const std::exception &error,
                             const QString &stackTrace = {});
