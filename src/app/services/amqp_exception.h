#pragma once

#include <exception>
#include <string>

#include <QMetaType>
#include <QString>

// A failure of the broker link, carrying what callers need to tell the causes apart: the kind
// of failure and, when the broker closed the connection or channel itself, its reply code and
// text. Library and socket failures have reply code 0 and the library's error text.
class AmqpException : public std::exception
{
public:
    enum class Kind {
        // The connection could not be established within the allowed attempts.
        ConnectionFailed,
        // The connection was refused at login or lost afterwards (socket, heartbeat, broker).
        Connection,
        // The broker closed the channel, e.g. 404 for a missing queue on passive declare.
        Channel,
        // The operation was cut short because the client was closed or never opened.
        Closed,
        // The broker's TLS certificate did not verify (or could not be, without its CA file).
        // Nothing of the login was sent, and trying again would meet the same certificate.
        TlsVerification,
    };

    // Reply codes the broker uses for the failures the link distinguishes.
    enum ReplyCode : int {
        ConnectionForced = 320,
        AccessRefused = 403,
        NotFound = 404,
        NotAllowed = 530,
    };

    AmqpException()
        : AmqpException(Kind::Closed, 0, {})
    {}
    AmqpException(Kind kind, int replyCode, QString text);

    Kind kind() const { return m_kind; }
    int replyCode() const { return m_replyCode; }
    const QString &text() const { return m_text; }
    bool isQueueNotFound() const { return m_kind == Kind::Channel && m_replyCode == NotFound; }

    const char *what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind = Kind::Closed;
    int m_replyCode = 0;
    QString m_text;
    std::string m_what;
};

Q_DECLARE_METATYPE(AmqpException)
