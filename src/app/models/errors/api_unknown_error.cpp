/*
 * Builds the full text once on construction, so what() can return a pointer without allocating.
 */
#include "api_unknown_error.h"

// toString() reads m_message, so that member must stay declared before m_what.
ApiUnknownError::ApiUnknownError(QString message)
    : m_message(std::move(message))
    , m_what(toString().toStdString())
{}

QString ApiUnknownError::toString() const
{
    return QStringLiteral("Unknown error: ") + m_message;
}
