/*
 * Formats the error text on construction from an optional message; m_message has to be initialised
 * before m_what for this.
 */
#include "failed_subscribe_error.h"

FailedSubscribeError::FailedSubscribeError(std::optional<QString> message)
    : m_message(std::move(message))
    , m_what(toString().toStdString())
{}

QString FailedSubscribeError::toString() const
{
    const QString name = QStringLiteral("FailedSubscribeError");
    // A present but empty message still adds the colon and space.
    return m_message ? name + QStringLiteral(": ") + *m_message : name;
}
