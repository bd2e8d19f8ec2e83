/*
 * Pins the random AMQP connection name, and the texts and queue-not-found test of AmqpException.
 * The tests need no broker, since they call the helpers and compare results directly.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "app/services/amqp_connection_settings.h"
#include "app/services/amqp_exception.h"

TEST(AmqpConnectionSettingsTest, ConnectionNameIsEightRandomLettersOrDigitsThenComponentKey)
{
    const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]{8}_guest-screen-app$"));
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        const QString name =
            AmqpConnectionSettings::randomConnectionName(QStringLiteral("guest-screen-app"));
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        names.insert(name);
    }
    // With 62 possible characters in 8 places, a repeat among 50 names is practically impossible,
    // so a smaller set means the random part is not varying.
    EXPECT_EQ(names.size(), 50);
}

TEST(AmqpExceptionTest, TextNamesKindReplyCodeAndBrokerText)
{
    const AmqpException missing(AmqpException::Kind::Channel, AmqpException::NotFound,
                                QStringLiteral("NOT_FOUND - no queue 'q' in vhost 'v'"));
    EXPECT_TRUE(missing.isQueueNotFound());
    EXPECT_STREQ(missing.what(), "AMQP channel error: 404 NOT_FOUND - no queue 'q' in vhost 'v'");

    const AmqpException refused(AmqpException::Kind::Connection, AmqpException::AccessRefused,
                                QStringLiteral("ACCESS_REFUSED"));
    EXPECT_FALSE(refused.isQueueNotFound());
    EXPECT_STREQ(refused.what(), "AMQP connection error: 403 ACCESS_REFUSED");

    // This kind is built with reply code 0, and the expected text has no number between "failed:"
    // and the message, unlike the 404 and 403 above.
    const AmqpException socket(AmqpException::Kind::ConnectionFailed, 0,
                               QStringLiteral("a socket error occurred"));
    EXPECT_STREQ(socket.what(), "AMQP connection failed: a socket error occurred");
    EXPECT_STREQ(AmqpException().what(), "AMQP client closed");
}
