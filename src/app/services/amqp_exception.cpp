/*
 * Builds the one-line message that what() returns: a fixed phrase for the kind, then the broker's
 * reply code and text, or the library's text alone when the code is 0. It is composed once in the
 * constructor, so what() only hands out a stored string.
 */
#include "amqp_exception.h"

namespace {

QString kindText(AmqpException::Kind kind)
{
    switch (kind) {
    case AmqpException::Kind::ConnectionFailed:
        return QStringLiteral("AMQP connection failed");
    case AmqpException::Kind::Connection:
        return QStringLiteral("AMQP connection error");
    case AmqpException::Kind::Channel:
        return QStringLiteral("AMQP channel error");
    case AmqpException::Kind::Closed:
        return QStringLiteral("AMQP client closed");
    case AmqpException::Kind::TlsVerification:
        return QStringLiteral("AMQP TLS verification failed");
    }
    return {};
}

} // namespace

AmqpException::AmqpException(Kind kind, int replyCode, QString text)
    : m_kind(kind)
    , m_replyCode(replyCode)
    , m_text(std::move(text))
{
    QString what = kindText(kind);
    // Kind Channel with 404 and "no queue" gives "AMQP channel error: 404 no queue"; code 0 with
    // an empty text leaves the bare phrase.
    if (m_replyCode != 0)
        what += QStringLiteral(": %1 %2").arg(m_replyCode).arg(m_text);
    else if (!m_text.isEmpty())
        what += QStringLiteral(": ") + m_text;
    m_what = what.toStdString();
}
