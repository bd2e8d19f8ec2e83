/*
 * Builds an exception from a message, an error text and a stack trace, and throws it, either from
 * texts or around another exception.
 */
#include "app_builder_exception.h"

#include "support/libs/logger/logger_extension.h"

AppBuilderException::AppBuilderException(QString message, QString error, QString stackTrace)
    : m_message(std::move(message))
    , m_error(std::move(error))
    , m_stackTrace(std::move(stackTrace))
{
    // Must come after the members are set, since toString() reads them.
    m_what = toString().toStdString();
}

QString AppBuilderException::toString() const
{
    const QString bangs = QString(62, QLatin1Char('!')) + QLatin1Char('\n');
    // The stack trace is left out of this text.
    return QStringLiteral("[ORVEL SDK]\n") + bangs + bangs + m_message +
           QStringLiteral("\nException:\n") + m_error + QStringLiteral("\n") + bangs + bangs;
}

void throwError(const QString &message, const QString &error, const QString &stackTrace)
{
    throw AppBuilderException(message, error, stackTrace);
}

void throwError(const QString &message, const std::exception &error, const QString &stackTrace)
{
    // Wrapping an AppBuilderException replaces its message but passes on its error and stack
    // trace; the `stackTrace` argument is then ignored.
    if (auto inner = dynamic_cast<const AppBuilderException *>(&error))
        throw AppBuilderException(message, inner->error(), inner->stackTrace());
    throw AppBuilderException(message, errorText(error), stackTrace);
}
